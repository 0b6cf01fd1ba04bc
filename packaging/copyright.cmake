# forest_write_copyright(TEMPLATE OUTPUT LICENCE_DIR NAME...): the Debian copyright file. The
# template carries the Files paragraphs; each named licence text (LICENCE_DIR/NAME.txt) that
# Debian does not ship in /usr/share/common-licenses follows in full as a standalone paragraph.
function(forest_write_copyright template output licence_dir)
  file(READ ${template} text)
  string(CONFIGURE "${text}" text @ONLY)
  foreach(name IN LISTS ARGN)
    file(READ ${licence_dir}/${name}.txt body)
    # Tabs and trailing blanks out, every line indented by one blank, empty lines as " .".
    string(REPLACE "\t" "        " body "${body}")
    string(REGEX REPLACE "[ \r]+\n" "\n" body "${body}")
    string(REGEX REPLACE "^\n+" "" body "${body}")
    string(REGEX REPLACE "\n+$" "" body "${body}")
    string(REPLACE "\n" "\n " body "${body}")
    string(REPLACE "\n \n" "\n .\n" body "${body}")
    string(REPLACE "\n \n" "\n .\n" body "${body}")
    string(APPEND text "\nLicense: ${name}\n ${body}\n")
  endforeach()
  file(WRITE ${output} "${text}")
endfunction()
