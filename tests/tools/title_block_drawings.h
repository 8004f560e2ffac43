// Drawings with title blocks, made with the DWG writer, for the tests of
// attribute extraction and intake.
#pragma once

#include <filesystem>
#include <string>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::test_support {

struct TitleBlockValues {
  std::string title = "PUMP HALL, PLAN";
  std::string drawn = "J\x99RG";  // code page 437: "JÖRG"
  std::string revision = "C";
};

// A drawing holding, in this order:
//   - block "TB" (base 0,0) inserted at 100,50, turned 90 degrees, scale 2,
//     on layer "BORDER", with ATTRIBs TITLE (visible) and DRAWN (invisible)
//     and the constant attribute OFFICE = "ACME" of its definition; inside
//     TB at 10,0 block "REVBOX" with the ATTRIB REV;
//   - an INSERT of block "NORTH", which has no attributes;
//   - a MINSERT of block "TAG" (2 columns 5 apart) with ATTRIB NO = "7.25".
// The INSERTs carry the handles 2F, 1A (REVBOX in TB), 30 and 1B31.
dwg::Drawing title_block_drawing(const TitleBlockValues& values = {});

// Writes it; false when it cannot be written.
bool write_title_block_drawing(const std::filesystem::path& path, const TitleBlockValues& values = {});

// A damaged drawing whose one MINSERT stands for 30000 x 30000 elements of
// block "TAG", each with the ATTRIB NO = "1": more inserts than any walk of
// them can keep.
bool write_multiplying_insert_drawing(const std::filesystem::path& path);

}  // namespace tessary::test_support
