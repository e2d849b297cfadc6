#include "edocuments/providers/kinds.h"

#include "core/session/session.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace kavrel {

const EDocumentKind& kindOf(TDocumentType kind) {
    // clang-format off
    static const EDocumentKind kinds[] = {
        {"e-Fatura",       "eFatura",    "eFatura_",    "INVOICE",   "VE_INVOICE",   "EINVGUID",  "EINVSTATUS",  "EINVSTATUSDESC",  "EENVGUID"},
        {"e-Arsiv Fatura", "eArsiv",     "eArsiv_",     "INVOICE",   "VE_INVOICE",   "EARCHGUID", "EINVSTATUS",  "EINVSTATUSDESC",  "EENVGUID"},
        {"e-Irsaliye",     "eIrsaliye",  "eIrsaliye_",  "DELIVERY",  "VE_DELIVERY",  "EDESGUID",  "EDESSTATUS",  "EDESSTATUSDESC",  "EEDESGUID"},
        {"e-Müstahsil",    "eMustahsil", "eMustahsil_", "MUSTAHSIL", "VE_MUSTAHSIL", "EGROWGUID", "EGROWSTATUS", "EGROWSTATUSDESC", ""},
    };
    // clang-format on
    return kinds[kind];
}

EDocumentFolders foldersOf(TDocumentType kind) {
    const QString root = kindOf(kind == dteArchiveInvoice ? dteInvoice : kind).word + '/';
    const QString offline = '/' + kindOf(kind).displayName + "OffLine";
    return {.XMLTempFolder = root + "XMLTemp",
            .DataOutFolder = root + "DataOut",
            .DataOutOffLineFolder = root + "DataOut" + offline,
            .DataInFolder = root + "DataIn",
            .SorgulaFolder = root + "Sorgula",
            .XmlInFolder = root + "XmlIn",
            .XmlOutFolder = root + "XmlOut",
            .XmlOutOffLineFolder = root + "XmlOut" + offline,
            .UygulamaYanitiFolder = root + "UygulamaYaniti"};
}

EDocumentFolders& eDocumentFolders() {
    static EDocumentFolders current = foldersOf(dteInvoice);
    return current;
}

void SetEDocumentFolders(TDocumentType kind) {
    eDocumentFolders() = foldersOf(kind);
    CreateEDocumentFolders();
}

void CreateEDocumentFolders() {
    const EDocumentFolders& folders = eDocumentFolders();
    for (const QString& folder :
         {folders.DataInFolder, folders.DataOutFolder, folders.XMLTempFolder, folders.XmlInFolder, folders.XmlOutFolder,
          folders.SorgulaFolder, folders.UygulamaYanitiFolder, folders.XmlOutOffLineFolder})
        ensureFolder(eDocumentPath(folder));
}

QString eDocumentPath(const QString& folder, const QString& fileName) {
    return nativePath(withTrailingSlash(session().ServerPrgPath + folder) +
                      (fileName.isEmpty() ? "" : safeFileName(fileName)));
}

} // namespace kavrel
