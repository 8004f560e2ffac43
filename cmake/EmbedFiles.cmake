# cmake -DOUTPUT=file.cpp -DNAMESPACE=ns -DFUNCTION=name -DFILES="a|b" -P EmbedFiles.cmake
# Writes a C++ source whose function FUNCTION returns a map from each file's
# name to its contents, so that a program carries the files within itself.
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(READ ${file} text HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," text "${text}")
  string(APPEND body "  static const char ${name}_bytes[] = {${text} 0};\n")
  string(REPLACE "." "_" symbol "${name}")
  string(REPLACE "-" "_" symbol "${symbol}")
  string(REPLACE "${name}_bytes" "${symbol}_bytes" body "${body}")
  string(APPEND entries "      {\"${name}\", std::string_view(${symbol}_bytes, sizeof ${symbol}_bytes - 1)},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Made by the build from the template files; do not edit.\n#include <map>\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n\nconst std::map<std::string_view, std::string_view, std::less<>>& ${FUNCTION}() {\n${body}  static const std::map<std::string_view, std::string_view, std::less<>> files{\n${entries}  };\n  return files;\n}\n\n}  // namespace ${NAMESPACE}\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
