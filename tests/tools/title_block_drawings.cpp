#include "tools/title_block_drawings.h"

#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::test_support {
namespace {

dwg::Attribute attribute(const std::string& tag, const std::string& value, std::uint8_t flags = 0) {
  dwg::Attribute made;
  made.tag = tag;
  made.text.value = value;
  made.text.height = 2.5;
  made.flags = flags;
  return made;
}

dwg::AttributeDefinition definition(const std::string& tag, const std::string& value, std::uint8_t flags) {
  dwg::AttributeDefinition made;
  made.tag = tag;
  made.prompt = tag;
  made.text.value = value;
  made.text.height = 2.5;
  made.flags = flags;
  return made;
}

}  // namespace

dwg::Drawing title_block_drawing(const TitleBlockValues& values) {
  dwg::Drawing d = dwg::new_drawing();
  const std::int16_t border = dwg::add_layer(d, "BORDER", 7);
  const std::int16_t revbox = dwg::add_block(d, "REVBOX", {}, dwg::block_flag_has_attributes);
  {
    dwg::EntityListBuilder b(d.blocks[static_cast<std::size_t>(revbox)].entities);
    b.line({0, 0, 0}, {5, 0, 0});
    b.attribute_definition(definition("REV", "-", 0));
  }
  const std::int16_t title_block = dwg::add_block(d, "TB", {}, dwg::block_flag_has_attributes);
  {
    dwg::EntityListBuilder b(d.blocks[static_cast<std::size_t>(title_block)].entities);
    b.line({0, 0, 0}, {180, 0, 0});
    b.attribute_definition(definition("TITLE", "", 0));
    b.attribute_definition(definition("DRAWN", "", dwg::attribute_flag_invisible));
    b.attribute_definition(definition("OFFICE", "ACME", dwg::attribute_flag_constant));
    dwg::Insert nested;
    nested.block = revbox;
    nested.insertion = {10, 0};
    b.insert(nested, {attribute("REV", values.revision)});
    d.blocks[static_cast<std::size_t>(title_block)].entities.insert_handles = {0x1A};
  }
  const std::int16_t north = dwg::add_block(d, "NORTH");
  {
    dwg::EntityListBuilder b(d.blocks[static_cast<std::size_t>(north)].entities);
    b.circle({0, 0}, 3);
  }
  const std::int16_t tag = dwg::add_block(d, "TAG", {}, dwg::block_flag_has_attributes);
  {
    dwg::EntityListBuilder b(d.blocks[static_cast<std::size_t>(tag)].entities);
    b.circle({0, 0}, 1);
    b.attribute_definition(definition("NO", "", 0));
  }
  dwg::EntityListBuilder b(d.entities);
  b.line({0, 0, 0}, {400, 280, 0});
  b.style.layer = border;
  dwg::Insert sheet;
  sheet.block = title_block;
  sheet.insertion = {100, 50};
  sheet.rotation = 1.5707963267948966;
  sheet.scale = {2, 2, 2};
  b.insert(sheet, {attribute("TITLE", values.title),
                   attribute("DRAWN", values.drawn, dwg::attribute_flag_invisible)});
  b.style.layer = 0;
  dwg::Insert arrow;
  arrow.block = north;
  arrow.insertion = {300, 200};
  b.insert(arrow);
  dwg::Insert tags;
  tags.block = tag;
  tags.insertion = {20, 30};
  tags.columns = 2;
  tags.column_spacing = 5;
  b.insert(tags, {attribute("NO", "7.25")});
  d.entities.insert_handles = {0x2F, 0x30, 0x1B31};
  dwg::fit_header_to_entities(d);
  return d;
}

bool write_title_block_drawing(const std::filesystem::path& path, const TitleBlockValues& values) {
  std::string error;
  return dwg::write_drawing_file(title_block_drawing(values), path, error);
}

bool write_multiplying_insert_drawing(const std::filesystem::path& path) {
  dwg::Drawing d = dwg::new_drawing();
  const std::int16_t tag = dwg::add_block(d, "TAG", {}, dwg::block_flag_has_attributes);
  {
    dwg::EntityListBuilder b(d.blocks[static_cast<std::size_t>(tag)].entities);
    b.circle({0, 0}, 1);
    b.attribute_definition(definition("NO", "", 0));
  }
  dwg::EntityListBuilder b(d.entities);
  dwg::Insert tags;
  tags.block = tag;
  tags.columns = 30000;
  tags.rows = 30000;
  tags.column_spacing = 5;
  tags.row_spacing = 5;
  b.insert(tags, {attribute("NO", "1")});
  dwg::fit_header_to_entities(d);
  std::string error;
  return dwg::write_drawing_file(d, path, error);
}

}  // namespace tessary::test_support
