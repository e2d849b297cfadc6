// Reads a text file by an import definition, shows what was read, and writes it as rows of one table or as
// documents of the definition's kind.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/screens/window_services.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "documents/imports/text_documents.h"
#include "forms/base/data_form.h"
#include "forms/base/form_ports.h"
#include "forms/library/slip_import.h"
#include "forms/library/table_import.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int DocumentMode = 2;

/// What the screen keeps of the chosen definition.
struct ChosenDefinition {
    QString path, table, lineTable;
    int kind = 0, mode = 0;
    bool separateFiles = false;
    bool documents() const { return mode == DocumentMode; }
    bool twoFiles() const { return documents() && separateFiles; }
};

class TfrmVeriAl final : public TfrmupDBForm {
    TupMemoryData& tmpSecim = add<TupMemoryData>("tmpSecim")
                                  .with({{"TANIM", ftInteger},
                                         {"UNIQFIELD", ftWideString, 50},
                                         {"VERIDOSYASI", ftWideString, 500},
                                         {"DETAYVERIDOSYASI", ftWideString, 500}});
    TupMemoryData& tmpDisVeri = add<TupMemoryData>("tmpDisVeri");
    TupMemoryData& tmpDisVeriDetay = add<TupMemoryData>("tmpDisVeriDetay");
    TupPageControl& pcVeri = add<TupPageControl>("pcVeri");
    TabSheet& tsVeriler = pcVeri.addPage("tsVeriler", "Veriler");
    TabSheet& tsDetayVeriler = pcVeri.addPage("tsDetayVeriler", "Detay Veriler");
    TupFlatButton& btnSistemeGonder = add<TupFlatButton>("btnSistemeGonder");
    ChosenDefinition chosen;

    void define() override {
        Caption = "Dış Veri Al";
        Icon = "import";
        WindowSize = {1100, 640};
        tmpSecim.Tag = ManagedByScreen;
        tmpDisVeri.Tag = ManagedByScreen;
        tmpDisVeriDetay.Tag = ManagedByScreen;
        tsVeriler.append(Grid{tmpDisVeri}.named("grdVeriler").readOnly());
        tsDetayVeriler.append(Grid{tmpDisVeriDetay}.named("grdDetayVeriler").readOnly());
        layout({
            Columns{Rows{Choice{"TANIM", "Veri Alma Tanımı Seç"}.on(tmpSecim).onChange([this] { definitionChosen(); }),
                         Choice{"UNIQFIELD", "Referans Alanı"}.on(tmpSecim)},
                    Rows{Edit{"VERIDOSYASI", "Veri Dosyası"}.on(tmpSecim).width(50).onButton(
                             [this] { chooseFile("VERIDOSYASI"); }),
                         Edit{"DETAYVERIDOSYASI", "Detay Veri Dosyası"}.on(tmpSecim).width(50).onButton(
                             [this] { chooseFile("DETAYVERIDOSYASI"); })}},
            Buttons{Button{"btnEkranaGoster", "Ekrana Göster", [this] { show(); }}.icon("search"),
                    Button{btnSistemeGonder, "Sisteme Gönder", [this] { send(); }}.icon("import")},
            pcVeri,
        });
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        for (auto* table : {&tmpDisVeri, &tmpDisVeriDetay})
            table->Open();
        tmpSecim.Open();
        tmpSecim.Append();
        TablesAutoEdit(true);
        ChoiceItems definitions;
        for (DataSet& row : TupQuery("SELECT OUTINFOID, OUTINFONAME, TABLENAME FROM OUTINFO WHERE " + CompanyCond() +
                                     " ORDER BY OUTINFONAME"))
            definitions.push_back({row["OUTINFOID"].value(), row["OUTINFONAME"].AsString()});
        get<CustomEdit>("edtTANIM").Properties.setItems(definitions);
        showDefinition();
    }

    void definitionChosen() {
        chosen = {};
        const Value id = tmpSecim["TANIM"].value();
        TupQuery definition("SELECT TABLENAME, ROOT, PATH, MD, DETAYTABLENAME, SEPARATEFILE FROM OUTINFO WHERE " +
                                CompanyCond() + " AND OUTINFOID = :ID",
                            id);
        if (!definition.IsEmpty())
            chosen = {definition["PATH"].AsString(),
                      definition["TABLENAME"].AsString().trimmed(),
                      definition["DETAYTABLENAME"].AsString().trimmed(),
                      definition["ROOT"].AsInteger(),
                      definition["MD"].AsInteger(),
                      definition["SEPARATEFILE"].AsBoolean()};
        ChoiceItems columns;
        if (!chosen.table.isEmpty())
            for (DataSet& row :
                 TupQuery("SELECT NAME, NAME AS SHORTNAME FROM SYSCOLUMNS WHERE id = (SELECT id FROM SYSOBJECTS WHERE "
                          "NAME = :VIEW) ORDER BY SHORTNAME",
                          "VE_" + chosen.table))
                columns.push_back({row["NAME"].value(), row["SHORTNAME"].AsString()});
        get<CustomEdit>("edtUNIQFIELD").Properties.setItems(columns);
        tmpSecim.Edit();
        tmpSecim["UNIQFIELD"] = chosen.documents() ? QString("RECEIPTID") : chosen.table + "ID";
        showDefinition();
    }

    void showDefinition() {
        tsDetayVeriler.TabVisible = chosen.twoFiles();
        get<Control>("edtDETAYVERIDOSYASI").Visible = chosen.separateFiles;
        pcVeri.setActivePage(chosen.twoFiles() ? tsDetayVeriler : tsVeriler);
        btnSistemeGonder.Enabled = !tmpDisVeri.IsEmpty();
    }

    void chooseFile(const char* column) {
        const QString current = tmpSecim[column].AsString();
        const QString file = SelectOpenFile(current.isEmpty() ? chosen.path : current, OpenFilter::Text);
        if (!file.isEmpty()) {
            tmpSecim.Edit();
            tmpSecim[column] = file;
        }
    }

    void check() {
        tmpSecim.CheckBrowseMode();
        if (tmpSecim["TANIM"].IsNull())
            MessageAbort("Veri Alma Tanımı Seçiniz.");
        for (const char* column : {"VERIDOSYASI", "DETAYVERIDOSYASI"}) {
            if (QString(column) == "DETAYVERIDOSYASI" && !chosen.twoFiles())
                continue;
            const QString file = tmpSecim[column].AsString().trimmed();
            if (file.isEmpty())
                MessageAbort("Veri Dosyası Seçiniz.");
            if (!QFileInfo(file).isFile())
                MessageAbort("Veri Dosyası Bulunamadı.");
        }
    }

    /// "Ekrana Göster": reads the files and shows what was read.
    void show() {
        check();
        const int id = tmpSecim["TANIM"].AsInteger();
        const QString file = tmpSecim["VERIDOSYASI"].AsString().trimmed();
        for (auto* table : {&tmpDisVeri, &tmpDisVeriDetay}) {
            table->Close();
            table->clearFields();
        }
        if (chosen.twoFiles()) {
            ImportDataScreenFis(id, tmpDisVeri, file, true, true, "B");
            ImportDataScreenFis(id, tmpDisVeriDetay, tmpSecim["DETAYVERIDOSYASI"].AsString().trimmed(), true, true,
                                "D");
        } else if (chosen.documents()) {
            ImportDataScreenFis(id, tmpDisVeri, file, true, false, "");
        } else {
            const bool merged =
                TableHasRecord("OUTINFOITEM", CompanyCond() + " AND OUTINFOID = :ID AND MERGEDITEM = 1", {id});
            textImporter->importFile(id, tmpDisVeri, file, merged);
        }
        for (auto* table : {&tmpDisVeri, &tmpDisVeriDetay})
            if (!table->Active())
                table->Open();
        rebuildColumns("grdVeriler", tmpDisVeri);
        rebuildColumns("grdDetayVeriler", tmpDisVeriDetay);
        showDefinition();
    }

    void rebuildColumns(const QString& grid, DataSet& data) {
        if (session().LangId == LangTurkish)
            for (Field* field : data.Fields())
                field->DisplayLabel = GetColumnShortName(field->FieldName());
        GridView& view = get<TupAdvGrid>(grid).view();
        view.ClearItems();
        view.CreateAllItems();
        view.ApplyBestFit();
    }

    /// "Sisteme Gönder": all that was read, or nothing.
    void send() {
        if (tmpDisVeri.IsEmpty() || !MsgSor(" Eminmisiniz?"))
            return;
        tmpDisVeri.DisableControls();
        const auto release = qScopeGuard([this] { tmpDisVeri.EnableControls(); });
        std::vector<SavedDocument> saved;
        try {
            transact("frmVeriAl", [&] { saved = write(); });
        } catch (const std::exception& error) {
            MessageAbort(QString("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n") + error.what());
        }
        for (SavedDocument& document : saved)
            afterDocumentCommit(document);
        MsgUyar("İşlem Başarıyla Tamamlandı", mtInformation);
    }

    /// The documents written, for what follows the commit; none for rows of one table.
    std::vector<SavedDocument> write() {
        if (!chosen.documents()) {
            ImportDataDorv(tmpDisVeri, chosen.table, tmpSecim["UNIQFIELD"].AsString());
            return {};
        }
        // One file carries the header and the lines together: each row is a line of the document it names.
        TupMemoryData lines;
        if (!chosen.twoFiles()) {
            lines.like(tmpDisVeri);
            lines.LoadFromDataSet(tmpDisVeri);
        }
        return ImportDataDorvFis({.kind = chosen.kind,
                                  .headerTable = chosen.table,
                                  .lineTable = chosen.lineTable,
                                  .headers = &tmpDisVeri,
                                  .lines = chosen.twoFiles() ? static_cast<DataSet*>(&tmpDisVeriDetay) : &lines,
                                  .oneFile = !chosen.twoFiles()});
    }
};

const RegisterForm<TfrmVeriAl> registration{"TfrmVeriAl"};

} // namespace
} // namespace kavrel
