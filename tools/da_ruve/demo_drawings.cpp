#include "tools/da_ruve/demo_drawings.h"

#include <map>
#include <string>
#include <vector>
#include <string_view>

#include "tools/da_ruve/demo_drawing_plans.h"

namespace tessary::da_ruve {
namespace {

using Kind = dwg::DemoDrawing;
using dwg::DemoOverlay;

// What each record's drawing shows: the kind of drawing and the names it
// gives its parts, so that a bridge record opens a bridge and the pump
// station's records its pumps.
struct Plan {
  Kind kind;
  std::vector<std::string> labels;
  DemoOverlay overlay = DemoOverlay::none;
};

const std::map<std::string_view, Plan>& plans() {
  static const std::map<std::string_view, Plan> table = {
      {"PS-100", {Kind::site_sheet, {"PUMP HALL", "SUBSTATION", "RIVERSIDE ROAD"}}},
      {"PS-101", {Kind::pump_hall_plan, {}}},
      {"PS-102", {Kind::pump_house_section, {}}},
      {"PS-110", {Kind::pipeline_layout, {}}},
      {"PS-111", {Kind::flange_detail, {"ANCHOR FLANGE DN300 PN16, CAST INTO THRUST BLOCK T1"}}},
      {"PS-120", {Kind::pump_hall_plan, {"MOTOR CONTROL CENTRE"}, DemoOverlay::motor_control}},
      {"PS-121", {Kind::single_line_diagram, {}}},
      {"PS-130", {Kind::flange_detail, {"VALVE FLANGE DN300 PN16, VALVE CHAMBER VC1"}}},
      {"PS-140", {Kind::pump_house_section, {"PUMP P-1", "PUMP P-2", "CRANE BEAM 5 t ON ROOF STEELWORK"}}},

      {"BR-001", {Kind::site_sheet, {"FOOTBRIDGE", "CAR PARK", "MILL LANE"}}},
      {"BR-010", {Kind::bridge_arrangement, {}}},
      {"BR-011", {Kind::bridge_deck_section, {}}},
      {"BR-020", {Kind::abutment, {"ABUTMENT A - SECTION"}}},
      {"BR-021", {Kind::abutment, {"ABUTMENT B - SECTION"}}},
      {"BR-030", {Kind::abutment, {"BEARING SHELF - SECTION", "ELASTOMERIC BEARING, JOINT 40 WIDE"}}},
      {"BR-040", {Kind::bridge_deck_section, {"PARAPET DETAIL", "PARAPET 1400 HIGH, RAL 6005"}}},
      {"BR-050", {Kind::site_sheet, {"NORTH RAMP", "SOUTH RAMP", "MILL LANE"}}},
      {"BR-060", {Kind::bridge_arrangement, {}, DemoOverlay::crane}},

      {"DP-A01", {Kind::site_sheet, {"BUS DEPOT", "NEW EXTENSION", "NORTHGATE"}}},
      {"DP-A10", {Kind::floor_plan, {"STORES", "WORKSHOP", "OFFICES", "MAINTENANCE HALL", "VEHICLE ENTRANCE"}}},
      {"DP-A11", {Kind::floor_plan, {"OFFICE 1", "OFFICE 2", "MESS ROOM", "OPEN PLAN OFFICE", "STAIR"}}},
      {"DP-A20", {Kind::building_elevation, {}}},
      {"DP-S01", {Kind::structural_grid, {}}},
      {"DP-S10", {Kind::structural_grid, {}}},
      {"DP-M01", {Kind::pipeline_layout, {"BUS WASH", "RECYCLING TANK", "DEPOT YARD", "DN150 WASH WATER RETURN"},
                  DemoOverlay::manholes}},
      {"DP-E01", {Kind::floor_plan, {"STORES", "WORKSHOP", "OFFICES", "MAINTENANCE HALL", "VEHICLE ENTRANCE"},
                  DemoOverlay::lighting}},
      {"DP-D01", {Kind::pipeline_layout, {"DEPOT YARD", "OIL INTERCEPTOR", "NORTHGATE", "DN225 SURFACE WATER"},
                  DemoOverlay::manholes}},

      {"SC-100", {Kind::floor_plan, {"CLASSROOM 1", "CLASSROOM 2", "OFFICE", "HALL", "MAIN ENTRANCE"}}},
      {"SC-101", {Kind::floor_plan, {"CLASSROOMS 1-2", "CLASSROOMS 3-4", "CLASSROOMS 5-6", "HALL", "FIRE EXIT"}}},
      {"SC-102", {Kind::floor_plan, {"LIBRARY", "STAFF ROOM", "STORE", "CORRIDOR", "STAIR"}}},
      {"SC-110", {Kind::floor_plan, {"ROOF A", "ROOF B", "ROOF C", "FLAT ROOF, FALLS 1:60", "OUTLETS"}}},
      {"SC-200", {Kind::floor_plan, {"CLASSROOM 1", "CLASSROOM 2", "BOILER ROOM", "HALL", "MAIN ENTRANCE"},
                  DemoOverlay::heating}},
      {"SC-210", {Kind::floor_plan, {"CLASSROOM 1", "CLASSROOM 2", "CLASSROOM 3", "HALL", "MAIN ENTRANCE"},
                  DemoOverlay::power}},
      {"SC-300", {Kind::floor_plan, {"KITCHEN", "SERVERY", "STORE", "DINING HALL", "DELIVERIES"}}},
      {"SC-310", {Kind::floor_plan, {"STAGE", "STORE", "CHAIR STORE", "HALL", "HALL ENTRANCE"}}},
      {"SC-400", {Kind::site_sheet, {"SCHOOL", "PLAYGROUND", "ST ANNE'S ROAD"}}},
  };
  return table;
}

}  // namespace

dwg::DemoSheet demo_sheet(const DemoDrawing& record) {
  dwg::DemoSheet sheet;
  sheet.number = record.name;
  sheet.title = record.description;
  sheet.drawn = record.designer;
  sheet.revision = record.revision;
  sheet.date = record.due_date;
  sheet.project = record.project;
  return sheet;
}

bool write_demo_drawings(const DemoOffice& office, std::string& error) {
  for (const DemoDrawing& record : office.drawings) {
    const auto plan = plans().find(record.name);
    dwg::DemoSheet sheet = demo_sheet(record);
    dwg::DemoDrawing kind = dwg::DemoDrawing::floor_plan;
    if (plan != plans().end()) {
      kind = plan->second.kind;
      sheet.labels = plan->second.labels;
      sheet.overlay = plan->second.overlay;
    }
    const std::filesystem::path file = record.directory / (record.name + ".DWG");
    if (!dwg::write_demo_drawing(kind, file, error, sheet)) return false;
  }
  return true;
}

}  // namespace tessary::da_ruve
