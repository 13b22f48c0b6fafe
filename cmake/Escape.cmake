# Writes a checked value (printable UTF-8, no control characters) into each generated
# format so that its reader gets back exactly that value.

# A C++ narrow string literal, quotes included. The text stays UTF-8 (MSVC needs /utf-8,
# which velmora_settings passes on), so QStringLiteral can take it as well.
function(velmora_escape_cxx out value)
    string(REPLACE "\\" "\\\\" v "${value}")
    string(REPLACE "\"" "\\\"" v "${v}")
    string(REPLACE "?" "\\?" v "${v}")  # never the start of a trigraph
    set(${out} "\"${v}\"" PARENT_SCOPE)
endfunction()

# XML character data or an attribute value.
function(velmora_escape_xml out value)
    string(REPLACE "&" "&amp;" v "${value}")
    string(REPLACE "<" "&lt;" v "${v}")
    string(REPLACE ">" "&gt;" v "${v}")
    string(REPLACE "\"" "&quot;" v "${v}")
    string(REPLACE "'" "&apos;" v "${v}")
    set(${out} "${v}" PARENT_SCOPE)
endfunction()

# A desktop entry value of type string.
function(velmora_escape_desktop out value)
    string(REPLACE "\\" "\\\\" v "${value}")
    # readers drop the blanks around a value, so outer ones are spelt out
    string(REGEX REPLACE "^ " "\\\\s" v "${v}")
    string(REGEX REPLACE " $" "\\\\s" v "${v}")
    set(${out} "${v}" PARENT_SCOPE)
endfunction()

# One item of a desktop entry's ';'-separated list.
function(velmora_escape_desktop_item out value)
    velmora_escape_desktop(v "${value}")
    string(REPLACE ";" "\\;" v "${v}")
    set(${out} "${v}" PARENT_SCOPE)
endfunction()

# A string of a Windows resource script compiled with #pragma code_page(65001).
function(velmora_escape_rc out value)
    string(REPLACE "\\" "\\\\" v "${value}")
    string(REPLACE "\"" "\"\"" v "${v}")
    set(${out} "\"${v}\"" PARENT_SCOPE)
endfunction()

# Text in the middle of a roff line of a manual page.
function(velmora_escape_roff out value)
    string(REPLACE "\\" "\\e" v "${value}")
    string(REPLACE "-" "\\-" v "${v}")
    set(${out} "${v}" PARENT_SCOPE)
endfunction()

# The display name of a "name <address>" contact (Debian's Maintainer field, a changelog's
# trailer, a copyright file's Upstream-Contact) as an RFC 5322 phrase: as it is when it is
# words of atom characters, otherwise quoted, with '\' and '"' as quoted pairs.
function(velmora_escape_phrase out value)
    if(NOT value MATCHES "[][()<>:;@\\,.\"]" AND NOT value MATCHES "^ | $|  ")
        set(${out} "${value}" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "\\" "\\\\" v "${value}")
    string(REPLACE "\"" "\\\"" v "${v}")
    set(${out} "\"${v}\"" PARENT_SCOPE)
endfunction()
