// da-ruve publish as an office runs it: the demo office's set read back by
// qpdf (check, bookmarks), pdfinfo (pages, paper) and pdftotext (the
// register); drawings missing, unreadable or empty; the project and search
// filters; what is refused. Skipped when poppler-utils or qpdf are missing.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_directory.h"
#include "tools/da_ruve_runner.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::da_ruve {
namespace {

namespace fs = std::filesystem;

bool installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

class PublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(da_ruve_program())) << da_ruve_program() << " is not built";
    for (const char* tool : {"pdfinfo", "pdftotext", "qpdf", "python3"}) {
      if (!installed(tool)) GTEST_SKIP() << tool << " is not installed (apt-get install poppler-utils qpdf)";
    }
    directory_ = scratch_.path();
  }

  Outcome run(const std::string& arguments) {
    return run_da_ruve(directory_, arguments, "TESSARY_DRIVES='C=" + directory_.string() + "'");
  }
  Outcome shell(const std::string& command) { return run_in_directory(directory_, command); }

  // pdfinfo's value of `key`.
  std::string info(const std::string& pdf, const std::string& key) {
    const Outcome out = shell("pdfinfo " + pdf + " | sed -n 's/^" + key + ": *//p'");
    return out.output.empty() ? "" : out.output.substr(0, out.output.size() - 1);
  }
  // The bookmarks as qpdf reads them: "title -> page" lines, two blanks of
  // indent per level.
  std::string bookmarks(const std::string& pdf) {
    const Outcome out = shell(
        "qpdf --json " + pdf +
        " | python3 -c \"import json,sys\n"
        "def walk(items, depth):\n"
        "  for item in items:\n"
        "    print('  ' * depth + item['title'] + ' -> ' + str(item['destpageposfrom1']))\n"
        "    walk(item['kids'], depth + 1)\n"
        "walk(json.load(sys.stdin)['outlines'], 0)\"");
    return out.output;
  }
  // The text of page `page`, as pdftotext lays it out.
  std::string page_text(const std::string& pdf, int page) {
    return shell("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + pdf + " -")
        .output;
  }

  void write(const std::string& name, const std::string& text) {
    fs::create_directories((directory_ / name).parent_path());
    std::ofstream(directory_ / name, std::ios::binary) << text;
  }
  void write_drawing(const std::string& name, bool empty = false) {
    dwg::Drawing drawing = dwg::new_drawing();
    if (!empty) {
      dwg::EntityListBuilder entities(drawing.entities);
      entities.line({0, 0, 0}, {100, 0, 0});
      entities.circle({50, 30}, 20);
      dwg::fit_header_to_entities(drawing);
    }
    fs::create_directories((directory_ / name).parent_path());
    std::string error;
    ASSERT_TRUE(dwg::write_drawing_file(drawing, directory_ / name, error)) << error;
  }

  // An office of five drawings over two projects: one missing, one not a
  // drawing, one with no entities.
  void small_office() {
    write("drawings.csv",
          "PROJECT,DWGNAME,LOOKUP,GEN2,GEN4,GEN5,GEN6,DWGPATH\n"
          "PUMPS,PS-200,Missing one,A. Novak,Draft,1993-04-01,P1,C:\\PLANS\\PUMPS\n"
          "PUMPS,PS-100,Site plan,J. Harding,Issued,1993-03-01,C,C:\\PLANS\\PUMPS\n"
          "DEPOT,DP-A10,Ground floor,L. Moreau,Issued,1993-02-01,D,C:\\PLANS\\DEPOT\n"
          "PUMPS,PS-300,Broken,A. Novak,Draft,1993-05-01,A,C:\\PLANS\\PUMPS\n"
          "DEPOT,DP-A00,Blank sheet,L. Moreau,Draft,1993-02-02,A,C:\\PLANS\\DEPOT\n");
    ASSERT_EQ(run("create office").status, 0);
    ASSERT_EQ(run("import office drawings.csv").status, 0);
    write_drawing("PLANS/PUMPS/PS-100.DWG");
    write_drawing("PLANS/DEPOT/DP-A10.DWG");
    write_drawing("PLANS/DEPOT/DP-A00.DWG", true);
    write("PLANS/PUMPS/PS-300.DWG", "AC1009 but nothing more");
  }

  ::tessary::test_support::TempDirectory scratch_{"tessary-publish"};
  fs::path directory_;
};

TEST_F(PublishTest, TheDemoOfficeIsOneSetWithItsRegisterAndBookmarks) {
  ASSERT_EQ(run("demo .").status, 0);
  const Outcome out = run("publish TESSARY SET.pdf --config DEMO.CFG --office 'Büro Müller'");
  ASSERT_EQ(out.status, 0) << out.errors;
  EXPECT_EQ(out.output, "publish: SET.pdf, 37 pages: 36 drawings drawn, 0 missing, 0 unreadable\n");
  EXPECT_EQ(shell("qpdf --check SET.pdf").status, 0);
  EXPECT_EQ(info("SET.pdf", "Pages"), "37");
  EXPECT_EQ(info("SET.pdf", "Page size"), "756 x 576 pts");
  EXPECT_EQ(info("SET.pdf", "Title"), "Büro Müller drawing set");
  EXPECT_EQ(info("SET.pdf", "Creator"), "Tessary");

  // Projects in index order, each opening its first drawing's page, and
  // the drawings under them in order, one page each after the register.
  const std::string marks = bookmarks("SET.pdf");
  EXPECT_EQ(marks.rfind("Drawing register -> 1\nBRIDGE7 -> 2\n  BR-001  Location and survey -> 2\n", 0), 0u) << marks;
  const std::size_t depot = marks.find("\nDEPOT -> 11\n  DP-A01  Site plan -> 11\n");
  const std::size_t pumps = marks.find("\nPUMPS -> ");
  const std::size_t school = marks.find("\nSCHOOL -> ");
  EXPECT_NE(depot, std::string::npos) << marks;
  EXPECT_LT(depot, pumps);
  EXPECT_LT(pumps, school);
  EXPECT_NE(marks.find("  SC-400  Playground -> 37\n"), std::string::npos) << marks;

  // The register: office, the configured labels, a row per drawing.
  const std::string register_text = page_text("SET.pdf", 1);
  EXPECT_NE(register_text.find("Drawing register"), std::string::npos) << register_text;
  EXPECT_NE(register_text.find("Büro Müller"), std::string::npos);
  EXPECT_NE(register_text.find("36 drawings"), std::string::npos);
  for (const char* head : {"Revision Level", "Drawing Status", "Due Dates", "Designer Name"}) {
    EXPECT_NE(register_text.find(head), std::string::npos) << head;
  }
  EXPECT_LT(register_text.find("BR-001"), register_text.find("DP-A01"));
  EXPECT_LT(register_text.find("DP-A01"), register_text.find("SC-400"));
}

TEST_F(PublishTest, MissingUnreadableAndEmptyDrawingsAreMarkedInTheRegister) {
  small_office();
  const Outcome out = run("publish office SET.pdf");
  EXPECT_EQ(out.status, 1) << out.errors;
  EXPECT_EQ(out.output, "publish: SET.pdf, 4 pages: 3 drawings drawn, 1 missing, 1 unreadable\n");
  EXPECT_NE(out.errors.find("drawings missing:\n  C:\\PLANS\\PUMPS\\PS-200.DWG: "), std::string::npos) << out.errors;
  EXPECT_NE(out.errors.find("drawings unreadable:\n  C:\\PLANS\\PUMPS\\PS-300.DWG: "), std::string::npos)
      << out.errors;
  EXPECT_EQ(shell("qpdf --check SET.pdf").status, 0);
  EXPECT_EQ(info("SET.pdf", "Pages"), "4");
  EXPECT_EQ(bookmarks("SET.pdf"),
            "Drawing register -> 1\n"
            "DEPOT -> 2\n"
            "  DP-A00  Blank sheet -> 2\n"
            "  DP-A10  Ground floor -> 3\n"
            "PUMPS -> 4\n"
            "  PS-100  Site plan -> 4\n");
  // Each row of the register in index order: the page, or the mark.
  std::istringstream lines(page_text("SET.pdf", 1));
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first, project, name;
    words >> first >> project >> name;
    if (project == "DEPOT" || project == "PUMPS") rows.push_back(first + " " + project + " " + name);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"2 DEPOT DP-A00", "3 DEPOT DP-A10", "4 PUMPS PS-100",
                                             "missing PUMPS PS-200", "unreadable PUMPS PS-300"}));
  // The blank sheet is an empty page of the paper.
  ASSERT_EQ(shell("pdftoppm -r 20 -gray -f 2 -l 2 -singlefile SET.pdf blank").status, 0);
  std::ifstream blank(directory_ / "blank.pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, most = 0;
  blank >> magic >> width >> height >> most;
  blank.get();
  std::string grey((std::istreambuf_iterator<char>(blank)), std::istreambuf_iterator<char>());
  ASSERT_EQ(grey.size(), static_cast<std::size_t>(width) * height);
  EXPECT_EQ(grey.find_first_not_of('\xff'), std::string::npos);
}

TEST_F(PublishTest, ProjectsAndSearchesChooseTheDrawings) {
  small_office();
  struct Case {
    std::string arguments;
    std::string marks;
  };
  const std::vector<Case> cases = {
      {"--project depot", "Drawing register -> 1\nDEPOT -> 2\n  DP-A00  Blank sheet -> 2\n  DP-A10  Ground floor -> 3\n"},
      {"--hard 'dp-a1' --field 0", "Drawing register -> 1\nDEPOT -> 2\n  DP-A10  Ground floor -> 2\n"},
      {"--hard 'Issued' --field 8 --project PUMPS", "Drawing register -> 1\nPUMPS -> 2\n  PS-100  Site plan -> 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome out = run("publish office SET.pdf " + c.arguments);
    EXPECT_EQ(out.status, 0) << out.errors;
    EXPECT_EQ(bookmarks("SET.pdf"), c.marks);
  }
  // A soft search publishes what da-ruve search finds, in index order.
  const Outcome found = run("search office --soft 'site plan' --field 2");
  ASSERT_EQ(found.status, 0);
  std::vector<std::string> searched;
  std::istringstream lines(found.output);
  for (std::string line; std::getline(lines, line);) searched.push_back(line.substr(line.rfind('\t') + 1, 6));
  std::sort(searched.begin(), searched.end());  // the drawing names sort as the index does here
  ASSERT_GE(searched.size(), 2u);
  ASSERT_EQ(run("publish office SET.pdf --soft 'site plan' --field 2").status, 1);  // PS-200 is missing
  std::vector<std::string> published;
  std::istringstream marks(bookmarks("SET.pdf"));
  for (std::string line; std::getline(marks, line);) {
    if (line.rfind("  ", 0) == 0) published.push_back(line.substr(2, 6));
  }
  const std::string register_text = page_text("SET.pdf", 1);
  for (const std::string& name : searched) {
    EXPECT_NE(register_text.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(published.size() + 1, searched.size());  // all but the missing drawing have a page
}

TEST_F(PublishTest, BadArgumentsAndOutputsAreRefused) {
  small_office();
  write("SHORT.PSC", "short");
  struct Case {
    std::string arguments;
    int status;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"office SET.pdf --hard PS", 2, "--field N expected"},
      {"office SET.pdf --hard PS --soft PS --field 0", 2, "give either --hard TEXT or --soft WORDS"},
      {"office SET.pdf --pen-widths 0.2,-1", 2, "bad --pen-widths"},
      {"office SET.pdf --pen-widths wide", 2, "bad --pen-widths"},
      {"office", 2, "NAME and OUT.pdf expected"},
      {"nowhere SET.pdf", 2, "nowhere"},
      {"office office.DDB", 2, "it is not replaced"},
      {"office NODIR/SET.pdf --project DEPOT", 2, "cannot create a file in NODIR"},
      {"office SET.pdf --psc NONE.PSC", 2, "NONE.PSC is not a page setup file that can be read"},
      {"office SET.pdf --psc SHORT.PSC --project DEPOT", 0, "warning: SHORT.PSC is shorter than a page setup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::error_code ignored;
    fs::remove(directory_ / "SET.pdf", ignored);
    const Outcome out = run("publish " + c.arguments);
    EXPECT_EQ(out.status, c.status) << out.errors;
    EXPECT_NE(out.errors.find(c.error), std::string::npos) << out.errors;
    EXPECT_EQ(fs::exists(directory_ / "SET.pdf"), c.status == 0);
  }
  EXPECT_GT(fs::file_size(directory_ / "office.DDB"), 100u);
}

}  // namespace
}  // namespace tessary::da_ruve
