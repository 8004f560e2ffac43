// The Fast Raster viewer's window and the capture of a window's picture into
// Fast View files, over a headless toolkit and a small drawing database.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "db/store_fixture.h"
#include "shell/ui_toolkit/toolkit_fixture.h"
#include "view/fast_raster_viewer.h"
#include "view/fast_view_capture.h"
#include "view/fast_view_wallet.h"

namespace tessary::view {
namespace {

using db::testing::StoreRig;
using db::testing::TempOffice;

class FastRasterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    office.create({{"PLANT", "A100", "Pump house"}, {"PLANT", "B200", "Valves"}}, {{"PLANT"}});
    rig.store.open_and_position();
    std::filesystem::create_directories(plans());
  }
  // The records' directory, C:\PLANS.
  std::filesystem::path plans() const { return office.directory() / "PLANS"; }

  void start(const std::string& script) {
    toolkit = tk::testing::headless(script);
    files = std::make_unique<FastViewFiles>(*toolkit, office.paths());
    descriptions = std::make_unique<FastRasterDescriptions>(*toolkit, office.paths(), rig.store);
    viewer = std::make_unique<FastRasterViewer>(
        RasterViewerParts{*toolkit, rig.settings, slots, rig.store, *files, *descriptions});
    viewer->set_resize_switch([this] { return resize_on; });
    capture = std::make_unique<FastViewCapture>(*toolkit, *files, *descriptions);
  }

  // A window whose drawing area shows vertical stripes of every colour.
  tk::WindowHandle striped_window(gfx::Rect outer) {
    const tk::WindowHandle handle = toolkit->tk_window_create("A100", nullptr, outer.width(), outer.height());
    toolkit->tk_window_show(handle, outer.left, outer.top);
    const gfx::Rect area = toolkit->tk_window_rect(handle, tk::WindowPart::drawing_area);
    for (int x = area.left; x < area.right; ++x) {
      toolkit->surface().set_pen_colour((x - area.left) / 8 % 16);
      toolkit->surface().line({x, area.top}, {x, area.bottom - 1});
    }
    return handle;
  }

  // The window record of a drawing window showing `name`: the current
  // record's fields, the drawing name and, when given, the path field.
  db::DrawingRecord window_record(const std::string& name, const std::string& path = "") {
    db::DrawingRecord record;
    db::copy_record(record, rig.store.current_record());
    record.drawing_name = name;
    if (!path.empty()) record.path = path;
    return record;
  }

  std::string read(const std::string& name, const std::string& directory = "PLANS") const {
    std::ifstream file(office.directory() / directory / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(plans() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ImageHeader header_of(const std::string& file) const {
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    return decode_image_header(std::span(bytes).subspan(kFastViewHeaderBytes).first<kImageHeaderBytes>());
  }

  TempOffice office;
  StoreRig rig{office};
  shell::WindowSlotTable slots;
  bool resize_on = true;
  std::unique_ptr<tk::Toolkit> toolkit;
  std::unique_ptr<FastViewFiles> files;
  std::unique_ptr<FastRasterDescriptions> descriptions;
  std::unique_ptr<FastRasterViewer> viewer;
  std::unique_ptr<FastViewCapture> capture;
};

TEST_F(FastRasterWindowTest, ResizeOnGivesAWalletImageItsOwnSizeAtTwentyForty) {
  gfx::ScreenSurface picture(294, 254);
  write("A100.FV0", wallet_file_of(picture));
  start("key Enter\nkey Escape\n");
  ASSERT_EQ(viewer->open(RasterKind::fast_view), 0) << tk::testing::last_line(*toolkit, "message");
  const gfx::Rect outer = toolkit->tk_window_rect(viewer->handle(RasterKind::fast_view), tk::WindowPart::outer);
  const int line = toolkit->tk_font_height();
  EXPECT_EQ(outer, gfx::Rect::from_size(20, 40, 170, 130 + 4 * line));
  EXPECT_EQ(slots.fv_window, viewer->handle(RasterKind::fast_view));
  ASSERT_NE(viewer->window_record(RasterKind::fast_view), nullptr);
  EXPECT_EQ(viewer->window_record(RasterKind::fast_view)->drawing_name, rig.store.current_record().drawing_name);
}

TEST_F(FastRasterWindowTest, ResizeOffTakesTheStoredRectangleWithRoomForTheCaption) {
  gfx::ScreenSurface picture(294, 254);
  write("A100.FV0", wallet_file_of(picture));
  rig.settings.fv_window = {30, 60, 200, 150};
  resize_on = false;
  start("key Enter\nkey Escape\n");
  ASSERT_EQ(viewer->open(RasterKind::fast_view), 0) << tk::testing::last_line(*toolkit, "message");
  const gfx::Rect outer = toolkit->tk_window_rect(viewer->handle(RasterKind::fast_view), tk::WindowPart::outer);
  EXPECT_EQ(outer, gfx::Rect::from_size(30, 60, 200, 150 + 3 * toolkit->tk_font_height()));
}

TEST_F(FastRasterWindowTest, WithoutAFreeWindowNothingIsLeftBehind) {
  gfx::ScreenSurface picture(294, 254);
  write("A100.FV0", wallet_file_of(picture));
  start("key Enter\nkey Enter\nkey Enter\n");
  while (!toolkit->tk_window_create("taken", nullptr, 100, 100).is_none()) {
  }
  EXPECT_EQ(viewer->open(RasterKind::fast_view), -1);
  std::vector<std::string> messages;
  for (const std::string& line : toolkit->transcript().lines()) {
    if (line.rfind("message\t", 0) == 0) messages.push_back(line);
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"message\tError:\tCannot create raster window.",
                                                "message\tError:\tCannot create window \\nfor Fast Raster/FAX Viewing"}));
  EXPECT_FALSE(viewer->is_open(RasterKind::fast_view));
  EXPECT_EQ(slots.fv_window, shell::kNoWindow);
}

TEST_F(FastRasterWindowTest, WalletCaptureMovesACoveredWindowAndShrinksItsDrawingArea) {
  start("key Enter\n");  // entry 0 of the list
  const tk::WindowHandle window = striped_window(gfx::Rect::from_size(20, 60, 300, 300));
  const gfx::Rect area_before = toolkit->tk_window_rect(window, tk::WindowPart::drawing_area);
  gfx::ScreenSurface expected;
  shrink_into_wallet(toolkit->surface(), area_before, expected);

  EXPECT_EQ(capture->save_fvw(window, window_record("A100")), 0);
  EXPECT_EQ(toolkit->tk_window_rect(window, tk::WindowPart::outer).left, 165);
  EXPECT_EQ(toolkit->tk_window_rect(window, tk::WindowPart::outer).top, 60);
  EXPECT_FALSE(tk::testing::last_line(*toolkit, "window").empty());
  bool wallet_shown = false;
  for (const std::string& line : toolkit->transcript().lines()) {
    if (line == "window\tshown\t" + std::to_string(window.number() + 1) + "\t** Wallet Image **\t0\t0") wallet_shown = true;
  }
  EXPECT_TRUE(wallet_shown);

  const std::string file = read("A100.FV0");
  const ImageHeader header = header_of(file);
  EXPECT_EQ(header.xmin, 1);
  EXPECT_EQ(header.ymin, 30);
  EXPECT_EQ(header.xmax, 161);
  EXPECT_EQ(header.ymax, 150);
  EXPECT_EQ(header.bytes_per_plane_line, 21);
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  EXPECT_EQ(bytes, encode_fast_view(expected, kWalletArea, {1, 30}, {}));
}

TEST_F(FastRasterWindowTest, AWindowTooBigForTheWalletIsRefused) {
  start("key Enter\nkey Enter\n");
  const tk::WindowHandle window = striped_window(gfx::Rect::from_size(10, 10, 500, 400));
  capture->save_fvw(window, window_record("A100"));
  EXPECT_EQ(tk::testing::last_line(*toolkit, "message"),
            "message\tWarning:\tSource window is too big for operation\\nPlease reduce the size and try again.");
  EXPECT_FALSE(std::filesystem::exists(plans() / "A100.FV0"));
}

TEST_F(FastRasterWindowTest, AUserViewIsDescribedSavedAndWrittenFromTheDrawingArea) {
  start("key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Ctrl+Y\ntype Valve section\nkey Enter\n");
  const tk::WindowHandle window = striped_window(gfx::Rect::from_size(200, 100, 250, 200));
  // The window shows B200 of C:\DEPOT while the current record is A100 of
  // C:\PLANS: name and directory are the window record's.
  std::filesystem::create_directories(office.directory() / "DEPOT");
  capture->save_fvw(window, window_record("B200", "C:\\DEPOT\\"));
  EXPECT_FALSE(std::filesystem::exists(plans() / "B200.FDB"));
  EXPECT_FALSE(std::filesystem::exists(plans() / "B200.FV5"));
  const std::string database = read("B200.FDB", "DEPOT");
  ASSERT_EQ(database.size(), 865u);
  EXPECT_EQ(database.substr(4 + 41 * 5, 14), std::string("Valve section\0", 14));
  const std::string file = read("B200.FV5", "DEPOT");
  const ImageHeader header = header_of(file);
  const gfx::Rect area = toolkit->tk_window_rect(window, tk::WindowPart::drawing_area);
  EXPECT_EQ(header.xmin, 0);
  EXPECT_EQ(header.ymin, 0);
  EXPECT_EQ(header.xmax, area.width() - 1);
  EXPECT_EQ(header.ymax, area.height() - 1);
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  EXPECT_EQ(bytes, encode_fast_view(toolkit->surface(), area, {0, 0}, {}));
}

TEST_F(FastRasterWindowTest, ACancelledListWritesNothing) {
  start("key Escape\n");
  const tk::WindowHandle window = striped_window(gfx::Rect::from_size(200, 100, 250, 200));
  EXPECT_EQ(capture->save_fvw(window, window_record("A100")), 0);
  EXPECT_TRUE(std::filesystem::is_empty(plans()));
  EXPECT_FALSE(std::filesystem::exists(plans() / "A100.FDB"));
}

}  // namespace
}  // namespace tessary::view
