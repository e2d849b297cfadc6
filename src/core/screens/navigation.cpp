#include "core/screens/navigation.h"

#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/ledger/account_rules.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/screens/rights.h"
#include "core/screens/screen_ports.h"
#include "core/screens/screen_roles.h"
#include "core/screens/source_records.h"
#include "core/session/session.h"
#include "platform/os/programs.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/grid/grid.h"

namespace kavrel {
namespace {

constexpr StatementKind kinds[] = {
    {"ACT", formcode::AccountCard, "frmCariDurum", "miCariExtre", "Cari Ekstre"},
    {"CASH", formcode::CashCard, "frmKasaDurum", "miKasaExtre", "Kasa Ekstre"},
    {"BANK", formcode::BankCard, "frmBankaDurum", "miBankaExtre", "Banka Ekstre"},
    {"EXPREV", formcode::IncomeExpenseCard, "frmExprevDurum", "miGelirGiderExtre", "Gelir / Gider Ekstre"},
    {"STOCK", formcode::StockCard, "frmStokDurum", "miStokExtre", "Stok Ekstre"},
    {"ACC", formcode::ChartOfAccounts, "frmMuhDurum", "miHesapEkstre", "Muhasebe Hesap Ekstresi"},
    {"WORKER", formcode::WorkerCard, "frmPersonelDurum", "miPersonelEkstre", "Personel Ekstre"},
};

const StatementKind& kindOf(const QString& table) {
    for (const StatementKind& kind : kinds) {
        if (sameName(table, kind.table))
            return kind;
    }
    throw Error(table + " için ekstre tanımlı değil.");
}

QString findViewer() {
    const QStringList folders{session().VncPath, session().ServerPrgPath + R"(RealVNC\VNC4\)",
                              R"(C:\Program Files\RealVNC\VNC4\)", R"(C:\Program Files (x86)\RealVNC\VNC4\)"};
    for (const QString& folder : folders) {
        for (const char* name : {"vncviewer.exe", "vncviewer"}) {
            if (const QString found = findProgram(folder + name); !found.isEmpty())
                return found;
        }
    }
    return findProgram("vncviewer");
}

} // namespace

std::span<const StatementKind> statementKinds() { return kinds; }

bool statementScreenExists(const QString& menuItem) {
    const auto kind =
        std::ranges::find(kinds, menuItem, [](const StatementKind& each) { return QString(each.menuItem); });
    return kind == std::end(kinds) || isFormRegistered(QString('T') + kind->formName);
}

void ExtreCagir(const QString& FormName, const QString& TableName, int Id) {
    const int cardCode = kindOf(TableName).cardFormCode;
    requireRight(cardCode, statementCodeOf(cardCode));
    const Override opening(dispatcher().OnExecuteFormTag, statementCodeOf(cardCode));
    const Owned<> form = makeFormWithCode('T' + FormName, statementCodeOf(cardCode));
    roleOf<StatementScreen>(*form).ExtreDuzenle(TableName, Id);
    form->ShowModal();
}

void showStatementOfRow(GridView& view, const StatementKind& kind) {
    if (kind.cardFormCode == formcode::ChartOfAccounts && CheckNullTransTypeTransDate())
        return;
    const DataSet& row = *view.dataSet();
    const QString column = EkranGenelFisMi(row, formCodeOf(view), kind.keyColumn());
    ExtreCagir(kind.formName, kind.table, row[column].AsInteger());
}

void showSourceOfRow(DataSet& row) {
    const int root = row["ROOT"].AsInteger();
    const QString idField = SqlLookupField("TRANSROOT", "MASTERIDFIELD", "ROOT", {root}).toString().trimmed();
    if (idField.isEmpty()) {
        MsgUyar("Kaynak Tanımlı Değil.");
        return;
    }
    const int itemNo = FieldValueOrDefault(row, "ROOTRECEIPTITEMNO", 0).toInt();
    KaynakAc(root, idField, row["ROOTID"].AsInteger(), itemNo);
}

QString EkranGenelFisMi(const DataSet& row, int VTag, const QString& VAlanAdi) {
    const bool namesItsKind = VTag == formcode::GeneralSlip && row.has("TRANSCODE");
    return namesItsKind && row["TRANSCODE"].AsString() + "ID" == VAlanAdi ? "CARDID" : VAlanAdi;
}

void MyButtonClick(TupFlatButton& Sender) {
    if (Sender.Enabled && Sender.Visible)
        Sender.Click();
}

GridView* GetActiveGrid(Control* AC) {
    auto* grid = dynamic_cast<TupAdvGrid*>(AC);
    return grid ? &grid->view() : nullptr;
}

QString BrowseForFolder() {
    return dialogs().chooseFile({.kind = FileRequest::Folder, .title = "Lütfen bir klasör seçin"});
}

void UzakMasaUstu(const QString& IP) {
    if (IP.startsWith('-'))
        throw Error(QString("\"%1\" geçerli bir adres değil.").arg(IP));
    if (const QString viewer = findViewer(); !viewer.isEmpty())
        startProgram({viewer, {IP}});
    else
        MsgUyar(session().VncPath + "vncviewer.exe Dosyasına Ulaşılamadı");
}

bool ShellExecuteFile(const QString& file, const QString& parameters, const QString& folder) {
    if (findProgram(file).isEmpty())
        return openWithDesktop(file);
    try {
        startProgram({file, splitArguments(parameters), folder});
        return true;
    } catch (const Error&) {
        // On a Windows share every document looks executable.
        return openWithDesktop(file);
    }
}

} // namespace kavrel
