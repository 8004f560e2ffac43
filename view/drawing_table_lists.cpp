#include "view/drawing_table_lists.h"

namespace tessary::view {
namespace {
constexpr int kGoOn = 271;
}  // namespace

int DrawingTableLists::layers(int) { return kGoOn; }
int DrawingTableLists::blocks(int) { return kGoOn; }
int DrawingTableLists::references(int) { return kGoOn; }
int DrawingTableLists::views(int, int&) { return kGoOn; }

}  // namespace tessary::view
