// The page templates: escaped and raw values, missing names, and the files
// built into the program; record texts from code page 437.
#include <gtest/gtest.h>

#include "web/display_text.h"
#include "web/page_template.h"

namespace tessary::web {
namespace {

TEST(PageTemplateTest, EscapedRawAndMissingValues) {
  const TemplateValues values{{"text", "<b>&\"'"}, {"markup", "<i>x</i>"}};
  EXPECT_EQ(fill_template("a {{text}} b {{{markup}}} c {{missing}}.", values),
            "a &lt;b&gt;&amp;&quot;&#39; b <i>x</i> c .");
  EXPECT_EQ(fill_template("unclosed {{text", values), "unclosed {{text");
  EXPECT_EQ(fill_template("{{text}}{{text}}", {{"text", "{{text}}"}}), "{{text}}{{text}}");
}

TEST(PageTemplateTest, EveryPageTemplateIsBuiltIn) {
  for (const char* name : {"layout.html", "office.html", "project.html", "search.html", "record.html",
                           "drawing.html", "message.html", "style.css", "drawing.js"}) {
    const std::string_view* text = template_file(name);
    ASSERT_NE(text, nullptr) << name;
    EXPECT_FALSE(text->empty()) << name;
  }
  EXPECT_EQ(template_file("../CMakeLists.txt"), nullptr);
}

TEST(DisplayTextTest, CodePage437ToUtf8AndBack) {
  EXPECT_EQ(display_text("Caf\x82 \x9c" "5   "), "Caf\u00e9 \u00a35");
  EXPECT_EQ(display_text(std::string("A\0B\0\0", 5)), "A B");
  EXPECT_EQ(stored_text("Caf\u00e9"), "Caf\x82");
  EXPECT_EQ(stored_text("\xff\xfe" "A"), "??A");
  EXPECT_EQ(stored_text("\u20ac"), "?");
  EXPECT_EQ(query_escape("A B&c/\u00e9"), "A%20B%26c%2F%C3%A9");
}

}  // namespace
}  // namespace tessary::web
