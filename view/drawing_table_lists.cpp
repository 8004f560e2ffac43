#include "view/drawing_table_lists.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "shell/message_texts.h"
#include "view/display_module/dwg/drawing_tables.h"

namespace tessary::view {
namespace {

constexpr int kRedraw = 266;
constexpr int kGoOn = 271;
constexpr std::size_t kListedEntries = 200;
constexpr std::size_t kListedViews = 20;
constexpr int kNarrowListChars = 33;
constexpr int kReferenceListChars = 65;
constexpr int kViewEntryChars = 32;
constexpr int kFewestRows = 5;
constexpr int kMostRows = 10;
constexpr std::size_t kReferenceItemBytes = 80;
constexpr char kReferenceSeparator[] = "  XREF: ";

// A name or path as a list can show it: control characters become "?";
// bytes above 127 stay, as the screen font draws them.
std::string readable(std::string_view text) {
  std::string shown(text);
  for (char& character : shown) {
    const unsigned char byte = static_cast<unsigned char>(character);
    if (byte < 32 || byte == 127) character = '?';
  }
  return shown;
}

int visible_rows(std::size_t items) {
  return std::clamp(static_cast<int>(items), kFewestRows, kMostRows);
}

// One listed table entry: its item and its position in the table.
struct Listed {
  std::vector<tk::MarkedItem> items;
  std::vector<std::size_t> positions;
};

}  // namespace

void DrawingTableLists::no_entries(const char* text) {
  toolkit_.tk_message(tk::kCentred, tk::kCentred, shell::message_lookup(shell::MessageText::message_title), text);
}

// Shows a marked list over the main window; true when it was confirmed.
bool DrawingTableLists::run_marked(tk::WindowHandle window, const char* title, int width_chars, std::vector<tk::MarkedItem>& items) {
  const int rows = visible_rows(items.size());
  toolkit_.tk_window_select(tk::kMainWindow);
  std::unique_ptr<tk::ListBox> list = toolkit_.tk_list_create(title, rows, {}, width_chars, tk::kDefaultButtonWidth, 0);
  tk::ListEnd end;
  if (list) {
    int first_visible = 0;
    int selected = 0;
    end = toolkit_.tk_list_run_marked(*list, items, static_cast<int>(items.size()), first_visible, selected);
    toolkit_.tk_free(list);
  }
  toolkit_.tk_window_bring_forward(window);
  return end.button == 0;
}

int DrawingTableLists::layers(tk::WindowHandle window) {
  OpenDrawing* open = module_.find(window);
  if (open == nullptr) return kGoOn;
  std::vector<dwg::Layer>& layers = open->drawing->layers;
  Listed listed;
  for (std::size_t position = 0; position < std::min(layers.size(), kListedEntries); ++position) {
    const dwg::Layer& layer = layers[position];
    if (!dwg::layer_listable(layer)) continue;
    listed.items.push_back({readable(layer.name), dwg::layer_shown(layer) ? '+' : ' '});
    listed.positions.push_back(position);
  }
  if (listed.items.empty()) {
    no_entries("There are no layers available.");
    return kGoOn;
  }
  if (!run_marked(window, "Layers", kNarrowListChars, listed.items)) return kGoOn;
  for (std::size_t index = 0; index < listed.items.size(); ++index) {
    dwg::switch_layer(layers[listed.positions[index]],
                      listed.items[index].mark == '+' ? dwg::LayerSwitch::on : dwg::LayerSwitch::off);
  }
  return kRedraw;
}

int DrawingTableLists::blocks(tk::WindowHandle window) {
  OpenDrawing* open = module_.find(window);
  if (open == nullptr) return kGoOn;
  std::vector<dwg::Block>& blocks = open->drawing->blocks;
  Listed listed;
  for (std::size_t position = 0; position < std::min(blocks.size(), kListedEntries); ++position) {
    const dwg::Block& block = blocks[position];
    if (!dwg::block_listable(block)) continue;
    listed.items.push_back({readable(block.name), block.display_mark ? '+' : ' '});
    listed.positions.push_back(position);
  }
  if (listed.items.empty()) {
    no_entries("There are no blocks available.");
    return kGoOn;
  }
  if (!run_marked(window, "Blocks", kNarrowListChars, listed.items)) return kGoOn;
  for (std::size_t index = 0; index < listed.items.size(); ++index) {
    blocks[listed.positions[index]].display_mark = listed.items[index].mark == '+';
  }
  return kRedraw;
}

int DrawingTableLists::references(tk::WindowHandle window) {
  OpenDrawing* open = module_.find(window);
  if (open == nullptr) return kGoOn;
  std::vector<dwg::Block>& blocks = open->drawing->blocks;
  Listed listed;
  try {
    for (std::size_t position = 0; position < std::min(blocks.size(), kListedEntries); ++position) {
      const dwg::Block& block = blocks[position];
      if (!dwg::is_external_reference(block)) continue;
      // The item's 80 bytes hold 79 characters and the terminator: a longer
      // name and path are cut.
      std::string text = readable(block.name) + kReferenceSeparator + readable(block.xref_path);
      if (text.size() > kReferenceItemBytes - 1) text.resize(kReferenceItemBytes - 1);
      listed.items.push_back({std::move(text), block.display_mark ? '+' : ' '});
      listed.positions.push_back(position);
    }
  } catch (const std::bad_alloc&) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, shell::message_lookup(shell::MessageText::error_title),
                        "Cannot allocate memory for reference list.");
    return kGoOn;
  }
  if (listed.items.empty()) {
    no_entries("There are no references available.");
    return kGoOn;
  }
  const bool confirmed = run_marked(window, "References", kReferenceListChars, listed.items);
  if (!confirmed) return kGoOn;
  for (std::size_t index = 0; index < listed.items.size(); ++index) {
    blocks[listed.positions[index]].display_mark = listed.items[index].mark == '+';
  }
  return kRedraw;
}

int DrawingTableLists::views(tk::WindowHandle window, int& row) {
  OpenDrawing* open = module_.find(window);
  if (open == nullptr) return kGoOn;
  const std::vector<const dwg::View*> views = dwg::named_views(*open->drawing);
  if (views.empty()) {
    no_entries("There are no views available.");
    return kGoOn;
  }
  std::vector<std::string> items;
  for (std::size_t index = 0; index < std::min(views.size(), kListedViews); ++index) {
    items.push_back(readable(views[index]->name));
  }
  const int count = static_cast<int>(items.size());
  const int rows = visible_rows(items.size());
  if (row < 0 || row > count) row = 0;
  toolkit_.tk_window_select(tk::kMainWindow);
  std::unique_ptr<tk::ListBox> list =
      toolkit_.tk_list_create("Views", rows, {}, kNarrowListChars, tk::kDefaultButtonWidth, kViewEntryChars);
  tk::ListEnd end;
  if (list) {
    int first_visible = std::max(0, std::min(row, count - rows));
    int selected = std::min(row, count - 1);
    end = toolkit_.tk_list_run(*list, items, count, first_visible, selected);
    row = selected;
    toolkit_.tk_free(list);
  }
  toolkit_.tk_window_bring_forward(window);
  if (end.button != 0) return kGoOn;
  open->view->state().select(drawing::stored_view(*views[static_cast<std::size_t>(row)]));
  return kRedraw;
}

}  // namespace tessary::view
