// The dialogs the picture editor asks the user through, behind one replaceable set: the program shows
// the platform's dialogs, tests answer them.
#pragma once

#include "bgra/bgra_pixel.h"

#include <QFont>

#include <functional>
#include <string>
#include <vector>

class QWidget;

struct TEditorDialogs {
    // A colour, starting from the given one; false when cancelled.
    std::function<bool(TBGRAPixel& color)> ChooseColor;
    // A picture file to open with the picture filter; false when cancelled.
    std::function<bool(std::string& fileName)> OpenPictureFile;
    // A file to save: the proposed name, extension and folder, the filter index (1 to 5, set to the chosen
    // one); false when cancelled.
    std::function<bool(std::string& fileName, const std::string& defaultExtension, const std::string& folder,
                       int& filterIndex)>
        SavePictureFile;
    // The text font; false when cancelled.
    std::function<bool(QFont& font)> ChooseFont;
    // A question with own button captions; the index of the pressed button, -1 when the box was closed.
    std::function<int(const std::string& caption, const std::string& text,
                      const std::vector<std::string>& buttons)>
        Question;
    // A line of text (the account key is typed hidden); false when cancelled.
    std::function<bool(const std::string& caption, const std::string& label, bool hidden, std::string& text)>
        InputText;
};

// The picture filter of the open and save dialogs.
std::string PictureFileFilter();
// Dialogs of the platform, owned by the window.
TEditorDialogs PlatformEditorDialogs(QWidget* owner);
