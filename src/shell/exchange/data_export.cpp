// Exports the rows of a company's query to an HTML, XML, Excel or fixed-width text file.

#include "shell/exchange/data_export.h"

#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace kavrel {

QString exportPiece(const QString& value, const ExportColumn& column) {
    QString piece = value.left(std::max(column.width, 0));
    if (!column.leftChar.isEmpty())
        piece = piece.rightJustified(column.width, column.leftChar.front());
    else if (!column.rightChar.isEmpty())
        piece = piece.leftJustified(column.width, column.rightChar.front());
    return piece + column.endChar;
}

QString withoutTurkishLetters(QString text) {
    static const QString from = "ÇÖÜçöüĞğİıŞş", to = "COUcouGgIiSs";
    for (qsizetype i = 0; i < from.size(); ++i)
        text.replace(from[i], to[i]);
    return text;
}

namespace {

enum ExportType { Html = 1, Xml = 2, Excel = 3, Text = 4 };

const ChoiceItems exportTypes{{Html, "Html"}, {Xml, "Xml"}, {Excel, "Excel"}, {Text, "Text"}};

/// The company's exports: a query, the kind of file, and for text files the width and fill of each column.
class TfrmVeriAtTanim final : public TfrmupFisForm {
    void define() override {
        Caption = "Dışarı Veri Aktar Tanımları";
        master({.table = "EXPORTDATA", .key = "EXPORTID", .lines = "VE_EXPORTDATAITEM"});
        TfrmupFisForm::define();
        list({{"EXPORTID", "Aktar Ref."},
              Column{"EXPORTNAME", "Adı"}.width(30),
              Column{"EXPORTTYPE", "Dosya Tipi"}.choice(exportTypes)});
        group("Tanım", Edit{"EXPORTNAME", "Adı"}.required(),
              Radio{"EXPORTTYPE", "Oluşturulacak Dosya Tipi", exportTypes, 2});
        group("Sorgu", Memo{"SQL", "SQL"}.height(6).width(60));
        lines({{"ITEMNO", "Sıra No"},
               {"CHARCOUNT", "Karakter Sayısı"},
               {"ENDCHAR", "Sonundaki Karakter"},
               {"LEFTCHAR", "Sol Tarafını Bu Karakterle Tamamla"},
               {"RIGHTCHAR", "Sağ Tarafını Bu Karakterle Tamamla"}});
    }
};

class TfrmVeriAt final : public TfrmupDBForm {
    TupMemoryData& tmpSecim = add<TupMemoryData>("tmpSecim").with({{"EXPORTID", ftInteger}});
    TupQuery& qryVeri = add<TupQuery>("qryVeri");
    TupMemoryData& tmpSatir = add<TupMemoryData>("tmpSatir").with({{"SATIR", ftWideString, 2000}});
    TupAdvGrid& grdVeri = add<TupAdvGrid>("grdVeri");
    TupAdvGrid& grdSatir = add<TupAdvGrid>("grdSatir");
    int exportType = 0;
    QString exportName;

    void define() override {
        Caption = "Dışarı Veri Aktar";
        Icon = "export";
        WindowSize = {1000, 620};
        tmpSecim.Tag = ManagedByScreen;
        tmpSatir.Tag = ManagedByScreen;
        qryVeri.Tag = ManagedByScreen;
        layout({
            Columns{Choice{"EXPORTID", "Veri Aktarm Tanımı Seç"}.on(tmpSecim).width(40).onChange([this] { chosen(); }),
                    Buttons{Button{"btnEkranaGoster", "Ekrana Göster", [this] { show(); }}.icon("search"),
                            Button{"btnKaydet", "Kaydet", [this] { save(); }}.icon("save")}},
            Grid{qryVeri}.as(grdVeri).readOnly(),
            Grid{tmpSatir, {Column{"SATIR", "Satır"}}}.as(grdSatir).readOnly().hidden(),
        });
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        tmpSecim.Open();
        tmpSecim.Append();
        TablesAutoEdit(true);
        ChoiceItems exports;
        for (DataSet& row :
             TupQuery("SELECT EXPORTID, EXPORTNAME FROM EXPORTDATA WHERE " + CompanyCond() + " ORDER BY EXPORTNAME"))
            exports.push_back({row["EXPORTID"].value(), row["EXPORTNAME"].AsString()});
        get<CustomEdit>("edtEXPORTID").Properties.setItems(exports);
        tmpSatir.Open();
    }

    void chosen() {
        TupQuery definition("SELECT EXPORTTYPE, SQL, EXPORTNAME FROM EXPORTDATA WHERE " + CompanyCond() +
                                " AND EXPORTID = :ID",
                            tmpSecim["EXPORTID"].value());
        exportType = definition["EXPORTTYPE"].AsInteger();
        exportName = definition["EXPORTNAME"].AsString().trimmed();
        qryVeri.Close();
        // Running the company's own query is what an export is for.
        qryVeri.sql(definition["SQL"].AsString());
    }

    void show() {
        tmpSecim.CheckBrowseMode();
        if (tmpSecim["EXPORTID"].IsNull())
            MessageAbort("Veri Aktarım Tanımı Seçiniz.");
        qryVeri.Close();
        qryVeri.Open();
        const bool text = exportType == Text;
        if (text)
            writeLines();
        grdVeri.Visible = !text;
        grdSatir.Visible = text;
        GridView& view = shownView();
        view.ShowHeader = !text;
        view.ClearItems();
        view.CreateAllItems();
        view.ApplyBestFit();
    }

    /// One line a row: the n-th column written by the n-th item of the definition.
    void writeLines() {
        std::vector<ExportColumn> columns;
        for (DataSet& item :
             TupQuery("SELECT * FROM EXPORTDATAITEM WHERE " + CompanyCond() + " AND EXPORTID = :ID ORDER BY ITEMNO",
                      tmpSecim["EXPORTID"].value()))
            columns.push_back({item["CHARCOUNT"].AsInteger(), item["ENDCHAR"].AsString(), item["LEFTCHAR"].AsString(),
                               item["RIGHTCHAR"].AsString()});
        if (columns.size() > qryVeri.Fields().size())
            throw Error(QString("Sorguda %1. alan yok.").arg(qryVeri.Fields().size() + 1));
        tmpSatir.EmptyTable();
        qryVeri.forEach([&] {
            QString line;
            for (size_t i = 0; i < columns.size(); ++i)
                line += exportPiece(qryVeri.Fields()[i]->AsString(), columns[i]);
            tmpSatir.append({{"SATIR", withoutTurkishLetters(line)}});
        });
    }

    void save() {
        static const QStringList extensions{"html", "xml", "xls", "txt"};
        if (exportType < Html || exportType > Text || !qryVeri.Active())
            MessageAbort("Önce Ekrana Göster ile verileri getiriniz.");
        const QString extension = extensions[exportType - 1];
        const QString file = dialogs().chooseFile(
            {.kind = FileRequest::Save,
             .filter = extension.toUpper() + " (*." + extension + ")",
             .path = QDir(QCoreApplication::applicationDirPath()).filePath(exportName + "." + extension)});
        if (file.isEmpty())
            return;
        const GridView& view = shownView();
        switch (exportType) {
        case Html:
            ExportGridToHTML(file, view);
            break;
        case Xml:
            ExportGridToXML(file, view);
            break;
        case Excel:
            ExportGridToExcel(file, view);
            break;
        default:
            writeText(file);
        }
    }

    GridView& shownView() { return exportType == Text ? grdSatir.view() : grdVeri.view(); }

    void writeText(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error("'" + path + "' yazılamadı: " + file.errorString());
        tmpSatir.forEach([&] { file.write((tmpSatir["SATIR"].AsString() + "\r\n").toUtf8()); });
        if (!file.flush())
            throw Error("'" + path + "' yazılamadı: " + file.errorString());
    }
};

const RegisterForm<TfrmVeriAtTanim> definitions{"TfrmVeriAtTanim"};
const RegisterForm<TfrmVeriAt> exporting{"TfrmVeriAt"};

} // namespace
} // namespace kavrel
