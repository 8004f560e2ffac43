// The HEADER section: the header variables the model keeps, under their
// Release 12 names. The current view lives in the *ACTIVE viewport record
// and, in paper space, in the sheet's VIEWPORT entity, where Release 12
// keeps it too.
#include <cstdio>

#include "view/display_module/dwg/dxf_sections.h"
#include "view/display_module/dwg/dxf_writer.h"

namespace tessary::dwg {
namespace {

double julian_date(const JulianTime& time) {
  return static_cast<double>(time.day) + static_cast<double>(time.milliseconds) / 86400000.0;
}

std::string hex_handle(const std::array<std::uint8_t, 8>& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  const auto first = text.find_first_not_of('0');
  return first == std::string::npos ? "0" : text.substr(first);
}

class HeaderWriter {
 public:
  explicit HeaderWriter(DxfGroups& out) : out_(out) {}
  void text(const char* name, int code, std::string_view value) { out_.text(9, name), out_.text(code, value); }
  void integer(const char* name, long value) { out_.text(9, name), out_.integer(70, value); }
  void real(const char* name, double value) { out_.text(9, name), out_.real(40, value); }
  void point(const char* name, Point2 value) { out_.text(9, name), out_.point(10, value); }
  void point(const char* name, Point3 value) { out_.text(9, name), out_.point(10, value); }

 private:
  DxfGroups& out_;
};

}  // namespace

void write_dxf_header(DxfGroups& out, const Drawing& drawing, const DxfNames& names) {
  const Header& h = drawing.header;
  out.start("SECTION");
  out.text(2, "HEADER");
  HeaderWriter var(out);
  var.text("$ACADVER", 1, "AC1009");
  var.text("$DWGCODEPAGE", 3, dxf_code_page_name(h.code_page));
  var.point("$INSBASE", h.insertion_base);
  var.point("$EXTMIN", h.extents_min);
  var.point("$EXTMAX", h.extents_max);
  var.point("$LIMMIN", h.limits_min);
  var.point("$LIMMAX", h.limits_max);
  var.integer("$FILLMODE", h.fill_mode);
  var.integer("$QTEXTMODE", h.quick_text_mode);
  var.real("$LTSCALE", h.linetype_scale);
  var.integer("$ATTMODE", h.attribute_mode);
  var.real("$TEXTSIZE", h.text_size);
  var.real("$TRACEWID", h.trace_width);
  const std::string_view style = names.style(h.text_style);
  var.text("$TEXTSTYLE", 7, style.empty() ? std::string_view("STANDARD") : style);
  var.text("$CLAYER", 8, names.layer(h.current_layer));
  const std::string_view linetype = names.linetype(h.current_linetype);
  var.text("$CELTYPE", 6, linetype.empty() ? std::string_view("BYLAYER") : linetype);
  out.text(9, "$CECOLOR");
  out.integer(62, h.current_colour);
  var.real("$ELEVATION", h.elevation);
  var.real("$PELEVATION", h.paper_elevation);
  var.real("$THICKNESS", h.thickness);
  var.real("$TDCREATE", julian_date(h.created));
  var.real("$TDUPDATE", julian_date(h.updated));
  out.text(9, "$ANGBASE");
  out.real(50, to_dxf_degrees(h.angle_base));
  var.integer("$ANGDIR", h.angle_direction);
  var.integer("$PDMODE", h.point_mode);
  var.real("$PDSIZE", h.point_size);
  var.integer("$SPLINESEGS", h.spline_segments);
  var.integer("$HANDLING", h.handling);
  var.text("$HANDSEED", 5, hex_handle(h.handle_seed));
  var.point("$UCSORG", h.ucs_origin);
  var.point("$UCSXDIR", h.ucs_x_axis);
  var.point("$UCSYDIR", h.ucs_y_axis);
  var.integer("$TILEMODE", h.tile_mode);
  var.integer("$MAXACTVP", h.max_active_viewports);
  var.point("$PINSBASE", h.paper_insertion_base);
  var.point("$PEXTMIN", h.paper_extents_min);
  var.point("$PEXTMAX", h.paper_extents_max);
  var.point("$PLIMMIN", h.paper_limits_min);
  var.point("$PLIMMAX", h.paper_limits_max);
  var.integer("$PLINEGEN", h.polyline_linetype_generation);
  var.integer("$PSLTSCALE", h.paper_linetype_scale);
  out.start("ENDSEC");
}

}  // namespace tessary::dwg
