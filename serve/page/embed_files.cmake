# Writes OUTPUT, a C++ source that holds each file of FILES as the bytes of
# the array named by the same place in SYMBOLS (both lists separated by |),
# so that the program carries them and reads no file to serve them.
string(REPLACE "|" ";" symbols "${SYMBOLS}")
string(REPLACE "|" ";" files "${FILES}")
set(text "// Made by serve/page/embed_files.cmake from the page's files: do not edit.\n")
string(APPEND text "namespace numchart::serve::page_bytes {\n")
foreach(symbol file IN ZIP_LISTS symbols files)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
         bytes "${bytes}")
  string(APPEND text "extern const unsigned char ${symbol}[];\n"
         "extern const unsigned long ${symbol}Size;\n"
         "const unsigned char ${symbol}[] = {\n${bytes}\n};\n"
         "const unsigned long ${symbol}Size = ${size};\n")
endforeach()
string(APPEND text "}  // namespace numchart::serve::page_bytes\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
