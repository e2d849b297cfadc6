#pragma once

#include "platform/ui/forms/forms.h"

namespace kavrel {

class TupDBImage;

/// The height available to child windows, and the width of the screen.
int FormYukseklik();
int FormGenislik();

/// Empty when there is none.
QString GetDefaultPrinterName();
/// Makes an installed printer the user's default; any other name changes nothing.
void SetDefaultPrinter(const QString& name);

/// The kind of file that the open dialog offers first.
enum class OpenFilter { AsBefore = 0, Text = 1, Report = 2, All = 3, Xml = 4, Excel = 5 };
/// Asks for an existing file, starting from `fileName`; empty when the user cancels.
QString SelectOpenFile(const QString& fileName = {}, OpenFilter filter = OpenFilter::AsBefore);

/// An empty `settingsFile` is the program's own.
void WriteGridFontSize(const QString& settingsFile, int size, const QString& userCode);
int ReadGridFontSize(const QString& settingsFile, int defaultSize, const QString& userCode);

struct LogoPlacement {
    bool keepSize = true;
    bool copyPicture = true; ///< otherwise the source itself is placed
    bool transparent = true;
    double scale = 1; ///< of the picture's own size; 0 keeps the size and moves it to the lower right corner
};
void CopyImagePicture(TupDBImage& source, TupDBImage& target, const LogoPlacement& placement = {});
/// Zooms the picture of a bound image.
void edtDBImageDblClick(Control& Sender);

struct TListParams {
    QString FormCaption = {};
    QString FormName = {};
    Component* FormOwner = nullptr;
    int FormWidth = 0;
    int FormHeight = 0;
    bool StayOnTop = false;
    QString grNoDataToDisplayInfoText = {};
    TupDataSource* grDataSource = nullptr;
};
/// A window with a grid of all fields and a "Tamam" button, not shown yet. A field "Sec" is a tick box.
Owned<> CreateListForm(const TListParams& params);

} // namespace kavrel
