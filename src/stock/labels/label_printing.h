#pragma once

#include <QString>

/// Labels and the information slip of a sale, as commands of a label printer's language: a template of LABELPRINT
/// filled with a row's values and sent to a serial line, a printer queue or folder, or a device or file.
namespace kavrel {

class DataSet;

/// Prints one label of definition `EtiketNo` for the current row of `Dosya`, whose field `BarkodFieldName` holds the
/// barcode. `VPort` is a serial line ("COM1", a tty), a device or a file; `BarkodYaziciYolu`, when set, is a printer
/// queue or a folder that takes the label instead. A definition with a report template prints that, on the printer
/// of the settings, or opens it in the designer with `RaporDesign`.
void BarkodPrint(DataSet& Dosya, int EtiketNo, const QString& BarkodFieldName, const QString& VPort, bool RaporDesign,
                 const QString& BarkodYaziciYolu);

/// The branch that labels are printed for and its label printer's port.
struct BranchPort {
    int branch = 0; ///< 0 in a company without branches
    QString port;
};
/// The user's branch, or the one the user chooses when the log-on has none (a cancelled choice rolls back and
/// stops silently), with the port that the branch's port list gives, else `VPort`. The session's label port
/// takes the result.
BranchPort GetSubeSec(const QString& VPort);

/// The template with the row's values in place of its fields' names; what BarkodPrint sends, before the letters are
/// folded. `now` stands for TRH and XTARIH.
QString fillLabel(const QString& labelTemplate, DataSet& row, const QString& barcodeField, const QString& machineType,
                  const QString& now);

/// The information slip's layout, from the section BilgiFisFormu of the settings file.
struct TBilgiFisiParam {
    QString Baslik1, Baslik2, Baslik3, Baslik4, Baslik5, Baslik6;
    bool CariBilgi = false;
    QString Son1, Son2, Son3, Son4, Son5, Son6;
    int KagitGenislik = 280, Font = 2, FontTipi = 1, YatayOlcek = 1, DikeyOlcek = 1;
};
TBilgiFisiParam GetBilgiFisiParam();

/// The commands of the information slip of a sale; without lines, a test slip.
QString informationSlip(const TBilgiFisiParam& settings, DataSet& header, DataSet* lines, const QString& now);
/// Prints it on the label printer of the workstation.
void BilgiFisiYazNew(DataSet& tmpMaster, DataSet* tmpDetail);

/// Turkish letters in and out of the byte positions that the DOS Turkish code page gives them, read as Windows text.
QString TurkishToDosChars(const QString& text);
QString DosCharsToTurkish(const QString& text);

} // namespace kavrel
