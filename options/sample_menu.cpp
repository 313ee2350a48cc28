// The sample menu text, built afresh whenever it is asked for.
#include "options/sample_menu.h"

namespace lauvik {

// Builds a new string on every call from the static table below, so a caller may change or keep
// the result without affecting later calls.
std::string sampleMenuText() {
    // One entry per line of the sample, with its indentation kept as written; a doubled backslash
    // in a literal is a single backslash in the text.
    static const char* const lines[] = {
        "MenuTitle",
        "<LINE>",
        "<Installed Programs=C:\\Program Files>",
        "  Program1=.\\prog.exe",
        "  Program2=.\\anotherprog.exe",
        "  TextFile=.\\textfile.txt",
        "</Installed Programs>",
        "<System>",
        "  My Computer=explorer.exe /root,,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}",
        "  My Network Places=explorer.exe /root,,::{208D2C60-3AEA-1069-A2D7-08002B30309D}",
        "  Recycle Bin=explorer.exe /root,,::{645FF040-5081-101B-9F08-00AA002F954E}",
        "  Task Manager=taskmgr.exe",
        "  System Properties=control.exe sysdm.cpl",
        "  Volume=sndvol32.exe",
        "  Date and Time=control.exe timedate.cpl",
        "</System>",
        "Notepad=notepad.exe",
        "Calc=calc.exe",
        "Word=word.exe",
        "<Programs>",
        "  <AnythingYouWant>",
        "    anything1=anything1.exe",
        "    anything2=anything2.exe",
        "    <SubMenu>",
        "      <AnotherOne>",
        "         Lauvik=Lauvik.dll",
        "      </AnotherOne>",
        "      subitem=subitem.exe",
        "    </SubMenu>",
        "    anything3=anything3.exe",
        "  </AnythingYouWant>",
        "</Programs>",
        "<GauntryStuff>",
        "  Client=C:\\Program Files\\Gauntry\\client.exe",
        "  Config=C:\\Program Files\\Gauntry\\config.exe",
        "  Help=C:\\Program Files\\Gauntry\\gauntryhelp.chm",
        "</GauntryStuff>",
        "blahblah=blahblah.exe",
        "<LINE>",
        "Edit Config=client.exe edit",
        "Exit Config=client.exe close",
    };
    // Starts empty, and the loop appends the lines in table order.
    std::string text;
    for (const char* line : lines) {
        // A CR LF goes before every line except the first, so 41 lines get 40 separators and
        // nothing follows the last; the emptiness test works because the first line is not empty.
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

} // namespace lauvik
