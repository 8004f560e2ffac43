#include "tools/da_ruve/demo_office.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "tools/da_ruve/drawing_database.h"

namespace tessary::da_ruve {

namespace {

struct Project {
  const char* name;
  const char* directory;     // under C:\PLANS
  const char* description;   // of the project's directory
  bool project_path;         // its drawings say "@Project" instead of a path
};

constexpr Project projects[] = {
    {"PUMPS", "PUMPS", "Riverside pumping station upgrade", false},
    {"BRIDGE7", "BRIDGE7", "Mill Lane footbridge replacement", false},
    {"DEPOT", "DEPOT", "Northgate bus depot extension", false},
    {"SCHOOL", "SCHOOL", "St Anne's primary school refit", true},
};

struct Drawing {
  const char* name;
  const char* project;
  const char* lookup;
  int hours, minutes, seconds;
  const char* description_1;
  const char* description_2;
  const char* assembly;
  const char* designer;
  const char* discipline;
  const char* status;
  const char* due;
  const char* revision;
  const char* notes_1;
  const char* notes_2;
};

constexpr Drawing drawings[] = {
    {"PS-100", "PUMPS", "Site location plan", 3, 15, 0, "Site location and access roads,", "scale 1:2500",
     "General", "J. Harding", "Civil", "Issued", "1993-03-01", "C", "Issued for planning.", ""},
    {"PS-101", "PUMPS", "General arrangement pump hall", 26, 40, 12, "General arrangement of the pump hall,",
     "plan at floor level +2.400", "Pump hall", "J. Harding", "Mechanical", "Issued", "1993-04-15", "D",
     "Rev D: pump 3 moved 400 mm east.", "Check crane clearance."},
    {"PS-102", "PUMPS", "Pump hall sections", 14, 5, 30, "Sections A-A and B-B through the pump hall", "",
     "Pump hall", "J. Harding", "Mechanical", "For comment", "1993-05-01", "B", "", ""},
    {"PS-110", "PUMPS", "Rising main layout", 9, 50, 0, "Rising main from the pump hall to the", "reservoir inlet",
     "Pipework", "M. Okafor", "Civil", "Issued", "1993-04-30", "A", "Thrust blocks to detail PS-111.", ""},
    {"PS-111", "PUMPS", "Thrust block details", 4, 20, 0, "Thrust block details, sheet 1 of 2", "",
     "Pipework", "M. Okafor", "Structural", "Draft", "1993-06-10", "P1", "", ""},
    {"PS-120", "PUMPS", "Motor control centre", 11, 0, 45, "Motor control centre layout and cable routes", "",
     "Electrical", "S. Lindqvist", "Electrical", "For comment", "1993-05-20", "B", "Cable trays 300 wide.", ""},
    {"PS-121", "PUMPS", "Single line diagram", 7, 35, 0, "Single line diagram, 11 kV supply and", "standby generator",
     "Electrical", "S. Lindqvist", "Electrical", "Issued", "1993-05-20", "C", "", ""},
    {"PS-130", "PUMPS", "Valve chamber", 6, 10, 0, "Valve chamber general arrangement", "",
     "Valve chamber", "M. Okafor", "Civil", "Draft", "1993-07-01", "P2", "Awaiting valve sizes.", ""},
    {"PS-140", "PUMPS", "Roof steelwork", 12, 45, 10, "Pump hall roof steelwork and crane beam", "",
     "Pump hall", "R. Patel", "Structural", "Issued", "1993-06-01", "A", "", ""},

    {"BR-001", "BRIDGE7", "Location and survey", 2, 30, 0, "Location plan and topographical survey", "",
     "General", "A. Novak", "Civil", "Issued", "1993-01-12", "B", "Survey by Wessex Surveys, 11/92.", ""},
    {"BR-010", "BRIDGE7", "General arrangement", 31, 15, 0, "General arrangement, elevation and plan,",
     "span 24.0 m", "Superstructure", "A. Novak", "Structural", "Issued", "1993-02-20", "E",
     "Rev E: parapet height 1.40 m.", "Agreed with the council 3/2/93."},
    {"BR-011", "BRIDGE7", "Deck cross sections", 10, 0, 0, "Deck cross sections at midspan and supports", "",
     "Superstructure", "A. Novak", "Structural", "Issued", "1993-02-20", "C", "", ""},
    {"BR-020", "BRIDGE7", "Abutment A", 8, 25, 0, "Abutment A, plan, elevation and", "reinforcement",
     "Substructure", "T. Brennan", "Structural", "For comment", "1993-03-15", "B", "", ""},
    {"BR-021", "BRIDGE7", "Abutment B", 8, 5, 0, "Abutment B, plan, elevation and", "reinforcement",
     "Substructure", "T. Brennan", "Structural", "For comment", "1993-03-15", "B", "Mirror of BR-020.", ""},
    {"BR-030", "BRIDGE7", "Bearings and joints", 5, 40, 0, "Bearing layout and expansion joint details", "",
     "Superstructure", "T. Brennan", "Structural", "Draft", "1993-04-01", "P1", "", ""},
    {"BR-040", "BRIDGE7", "Parapet details", 6, 55, 20, "Parapet and handrail details", "",
     "Finishes", "K. Schmidt", "Architectural", "Issued", "1993-03-01", "C", "Galvanised, painted RAL 6005.", ""},
    {"BR-050", "BRIDGE7", "Approach ramps", 9, 10, 0, "Approach ramps and drainage", "",
     "Approaches", "A. Novak", "Civil", "Draft", "1993-04-20", "P3", "", ""},
    {"BR-060", "BRIDGE7", "Temporary works", 3, 0, 0, "Temporary works and lifting sequence", "",
     "Construction", "T. Brennan", "Structural", "Draft", "1993-05-10", "P1", "Crane position to be agreed.", ""},

    {"DP-A01", "DEPOT", "Site plan", 5, 0, 0, "Site plan with existing and new buildings", "",
     "General", "L. Moreau", "Architectural", "Issued", "1993-02-01", "D", "", ""},
    {"DP-A10", "DEPOT", "Ground floor plan", 22, 30, 0, "Ground floor plan, maintenance hall and", "offices",
     "Building", "L. Moreau", "Architectural", "Issued", "1993-03-10", "F", "Rev F: stores enlarged.", ""},
    {"DP-A11", "DEPOT", "First floor plan", 12, 15, 0, "First floor plan, offices and mess room", "",
     "Building", "L. Moreau", "Architectural", "For comment", "1993-03-10", "C", "", ""},
    {"DP-A20", "DEPOT", "Elevations", 9, 45, 0, "North, south, east and west elevations", "",
     "Building", "L. Moreau", "Architectural", "Issued", "1993-03-25", "B", "Cladding colour per client.", ""},
    {"DP-S01", "DEPOT", "Foundation layout", 15, 20, 0, "Foundation layout and pit details,", "inspection pits 1-4",
     "Structure", "R. Patel", "Structural", "Issued", "1993-02-15", "C", "", ""},
    {"DP-S10", "DEPOT", "Portal frames", 18, 0, 0, "Portal frame elevations, grid lines 1 to 9", "",
     "Structure", "R. Patel", "Structural", "Issued", "1993-03-01", "B", "", ""},
    {"DP-M01", "DEPOT", "Bus wash", 7, 30, 0, "Bus wash plant layout and water recycling", "",
     "Services", "M. Okafor", "Mechanical", "Draft", "1993-05-30", "P2", "Supplier drawings awaited.", ""},
    {"DP-E01", "DEPOT", "Lighting layout", 6, 40, 0, "Maintenance hall lighting layout", "",
     "Services", "S. Lindqvist", "Electrical", "For comment", "1993-04-30", "A", "", ""},
    {"DP-D01", "DEPOT", "Drainage layout", 8, 0, 0, "Surface water and foul drainage layout,", "oil interceptor",
     "External", "A. Novak", "Civil", "Issued", "1993-03-20", "B", "", ""},

    {"SC-100", "SCHOOL", "Existing ground floor", 4, 0, 0, "Existing ground floor plan as surveyed", "",
     "Survey", "K. Schmidt", "Architectural", "Issued", "1993-06-01", "A", "", ""},
    {"SC-101", "SCHOOL", "Proposed ground floor", 16, 20, 0, "Proposed ground floor plan, classrooms 1-6",
     "and hall", "Building", "K. Schmidt", "Architectural", "For comment", "1993-07-15", "C",
     "Rev C: new fire exit from hall.", ""},
    {"SC-102", "SCHOOL", "Proposed first floor", 10, 50, 0, "Proposed first floor plan, library and", "staff room",
     "Building", "K. Schmidt", "Architectural", "Draft", "1993-07-15", "P2", "", ""},
    {"SC-110", "SCHOOL", "Roof plan", 5, 15, 0, "Roof plan and rainwater outlets", "",
     "Building", "K. Schmidt", "Architectural", "Draft", "1993-08-01", "P1", "", ""},
    {"SC-200", "SCHOOL", "Heating layout", 9, 0, 0, "Heating and ventilation layout, ground floor", "",
     "Services", "M. Okafor", "Mechanical", "Draft", "1993-08-15", "P1", "Boiler room unchanged.", ""},
    {"SC-210", "SCHOOL", "Small power layout", 6, 30, 0, "Small power and data layout, classrooms", "",
     "Services", "S. Lindqvist", "Electrical", "Draft", "1993-08-15", "P1", "", ""},
    {"SC-300", "SCHOOL", "Kitchen fit-out", 7, 45, 30, "Kitchen fit-out, equipment schedule", "",
     "Fit-out", "L. Moreau", "Architectural", "For comment", "1993-09-01", "B", "Gas interlock required.", ""},
    {"SC-310", "SCHOOL", "Hall stage", 3, 20, 0, "Hall stage and storage details", "",
     "Fit-out", "L. Moreau", "Architectural", "Draft", "1993-09-01", "P1", "", ""},
    {"SC-400", "SCHOOL", "Playground", 4, 10, 0, "Playground resurfacing and markings", "",
     "External", "A. Novak", "Civil", "Issued", "1993-07-01", "A", "Work in the summer holiday.", ""},
};

// A text edited as two lines of 50: the first line padded to 50.
std::string two_lines(const char* first, const char* second) {
  std::string text = first;
  if (second[0] != '\0') {
    text.resize(50, ' ');
    text += second;
  }
  return text;
}

bool write_text_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file);
}

}  // namespace

std::string demo_configuration_text() {
  const char* lines[] = {
      "A1: 300 170 300 300", "A2: 280 150 300 300", "A3: 260 130 300 300", "FV: 10 300 100 100",
      "FX: 300 300 100 100", "RECW: 10 40", "AI: 600 50 1", "DRWP: C:\\TESSARY", "ASCR: DEMO.SCR",
      "TFPT: ", "PLFP: C:\\PLOTS\\", "PLCF: ", "FLD1: Assembly        ", "FLD2: Designer Name   ",
      "FLD3: Discipline      ", "FLD4: Drawing Status  ", "FLD5: Due Dates       ", "FLD6: Revision Level  ",
      "DC: 10", "HC: 11", "AC: 14", "LC: 9", "NC: 14", "FC: 14",
  };
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool build_demo_office(const std::filesystem::path& directory, DemoOffice& office, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(directory / "PLOTS", failure);
  for (const Project& project : projects) {
    std::filesystem::create_directories(directory / "PLANS" / project.directory, failure);
  }
  if (failure) {
    error = "cannot create directories in " + directory.string() + ": " + failure.message();
    return false;
  }
  office.directory = directory;
  office.database = directory / "TESSARY";
  dbase::TableLibrary library;
  if (dbase::Status status = db::create_drawing_database(library, office.database); status != dbase::Status::ok) {
    error = office.database.string() + ": " + status_text(status);
    return false;
  }
  auto database = DrawingDatabase::open(office.database, error);
  if (!database) return false;
  int cut_fields = 0;
  for (const Project& project : projects) {
    ProjectValues values;
    values[db::project_field::name] = project.name;
    values[db::project_field::drive] = "C";
    // The list of projects shows the first level's description.
    values[db::project_field::description_1] = project.description;
    values[db::project_field::directory_1] = "PLANS";
    values[db::project_field::description_1 + 2] = "Drawing files";
    values[db::project_field::directory_1 + 2] = project.directory;
    if (!database->insert_project(values, cut_fields, error)) return false;
  }
  // Stored in a scrambled order, as records arrive in an office: the index
  // gives the project and drawing-name order.
  std::vector<const Drawing*> order;
  for (const Drawing& drawing : drawings) order.push_back(&drawing);
  std::shuffle(order.begin(), order.end(), std::mt19937(1993));
  for (const Drawing* drawing : order) {
    const Project* project = nullptr;
    for (const Project& candidate : projects) {
      if (std::string(candidate.name) == drawing->project) project = &candidate;
    }
    DrawingValues values;
    values[db::drawing_field::drawing_name] = drawing->name;
    values[db::drawing_field::project] = drawing->project;
    values[db::drawing_field::lookup_name] = drawing->lookup;
    values[db::drawing_field::hours] = std::to_string(drawing->hours);
    values[db::drawing_field::minutes] = std::to_string(drawing->minutes);
    values[db::drawing_field::seconds] = std::to_string(drawing->seconds);
    values[db::drawing_field::description] = two_lines(drawing->description_1, drawing->description_2);
    const char* general[] = {drawing->assembly, drawing->designer, drawing->discipline,
                             drawing->status,   drawing->due,      drawing->revision};
    for (int i = 0; i < 6; ++i) values[static_cast<std::size_t>(db::drawing_field::general_1 + i)] = general[i];
    values[db::drawing_field::notes] = two_lines(drawing->notes_1, drawing->notes_2);
    values[db::drawing_field::path] =
        project->project_path ? std::string("@Project") : std::string("C:\\PLANS\\") + project->directory + "\\";
    if (!database->insert_drawing(values, cut_fields, error)) return false;
    std::string description = drawing->description_1;
    if (drawing->description_2[0] != '\0') description += std::string(" ") + drawing->description_2;
    office.drawings.push_back(DemoDrawing{drawing->name, drawing->project, drawing->lookup,
                                          directory / "PLANS" / project->directory, description, drawing->designer,
                                          drawing->due, drawing->revision});
  }
  database->close();
  if (cut_fields > 0) {
    error = "demo data does not fit its fields";
    return false;
  }
  if (!write_text_file(directory / "DEMO.CFG", demo_configuration_text())) {
    error = "cannot write " + (directory / "DEMO.CFG").string();
    return false;
  }
  return true;
}

}  // namespace tessary::da_ruve
