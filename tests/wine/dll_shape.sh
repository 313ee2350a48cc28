#!/bin/sh
# Checks the shape of Lauvik.dll: a 32-bit Windows DLL that exports exactly the ten entry points by
# name and imports only Windows system DLLs.
set -eu
dll=$1
objdump=${2:-i686-w64-mingw32-objdump}
fail=0
file "$dll" | grep -q 'PE32 executable (DLL).*Intel 80386' || { echo "not a PE32 i386 DLL: $(file "$dll")"; fail=1; }
exports=$($objdump -p "$dll" | awk '/\[Ordinal\/Name Pointer\] Table/{t=1; next} t && /^[ \t]*\[/{print $NF; next} t{t=0}' | sort | tr '\n' ' ')
expected="action actionsprovided dllshutdown dllstartup dlltype getinfo input_configure input_load_settings input_save_settings pastemeter "
[ "$exports" = "$expected" ] || { echo "exports: $exports"; echo "expected: $expected"; fail=1; }
imports=$($objdump -p "$dll" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
for name in $imports; do
  case $name in
    kernel32.dll|user32.dll|gdi32.dll|shell32.dll|ole32.dll|msvcrt.dll|advapi32.dll|comctl32.dll|shlwapi.dll) ;;
    *) echo "imports a DLL that is not the system's: $name"; fail=1 ;;
  esac
done
echo "exports: $exports"
echo "imports: $imports"
exit $fail
