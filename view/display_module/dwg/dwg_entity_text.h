// Type-specific data of the text entities: TEXT, ATTDEF, ATTRIB and SHAPE.
#pragma once

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

// The options TEXT shares, bit by bit.
template <class Io>
void visit_text_options(Io& io, TextData& text, Point3& extrusion) {
  io.option(0x01, text.rotation, 0.0);
  io.option(0x02, text.width_factor, 1.0);
  io.option(0x04, text.oblique_angle, 0.0);
  io.option(0x08, text.style, 0);
  io.option(0x10, text.generation, 0);
  io.option(0x20, text.horizontal, HorizontalAlignment::left);
  io.option(0x40, text.alignment_point, Point2{});
  io.option(0x80, extrusion, default_extrusion);
  io.option(0x100, text.vertical, VerticalAlignment::baseline);
}

template <class Io>
void visit_text(Io& io, TextData& text, Point3& extrusion) {
  io.value(text.insertion);
  io.value(text.height);
  io.value(text.value);
  visit_text_options(io, text, extrusion);
}

// ATTDEF and ATTRIB place the same options one bit higher.
template <class Io>
void visit_attribute_options(Io& io, TextData& text, Point3& extrusion) {
  io.option(0x02, text.rotation, 0.0);
  io.option(0x04, text.width_factor, 1.0);
  io.option(0x08, text.oblique_angle, 0.0);
  io.option(0x10, text.style, 0);
  io.option(0x20, text.generation, 0);
  io.option(0x40, text.horizontal, HorizontalAlignment::left);
  io.option(0x80, text.alignment_point, Point2{});
  io.option(0x100, extrusion, default_extrusion);
  io.option(0x200, text.vertical, VerticalAlignment::baseline);
}

template <class Io>
void visit_attribute_definition(Io& io, AttributeDefinition& definition, Point3& extrusion) {
  io.value(definition.text.insertion);
  io.value(definition.text.height);
  io.value(definition.text.value);
  io.value(definition.prompt);
  io.value(definition.tag);
  io.value(definition.flags);
  visit_attribute_options(io, definition.text, extrusion);
}

template <class Io>
void visit_attribute(Io& io, Attribute& attribute, Point3& extrusion) {
  io.value(attribute.text.insertion);
  io.value(attribute.text.height);
  io.value(attribute.text.value);
  io.value(attribute.tag);
  io.value(attribute.flags);
  visit_attribute_options(io, attribute.text, extrusion);
}

template <class Io>
void visit_shape(Io& io, Shape& shape) {
  io.value(shape.insertion);
  io.value(shape.size);
  std::uint8_t number = static_cast<std::uint8_t>(shape.number);
  io.value(number);
  shape.number = number;
  io.option(0x01, shape.rotation, 0.0);
  io.option(0x02, shape.style, 0);
  io.option(0x04, shape.width_factor, 1.0);
  io.option(0x08, shape.oblique_angle, 0.0);
}

}  // namespace tessary::dwg
