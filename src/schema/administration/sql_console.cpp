#include "schema/administration/sql_console.h"

#include "core/messages/dialogs.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/sql/connection.h"
#include "platform/sql/server/databases.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/screen.h"
#include "schema/administration/maintenance.h"
#include "schema/manager/upgrade_run.h"
#include "schema/tables/table_definition.h"
#include "schema/tables/table_script.h"

#include <QStandardPaths>

namespace kavrel::schema {
namespace {

Form& formOf(Component& component) {
    for (Component* owner = &component; owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<Form*>(owner))
            return *form;
    throw Error("Sayfaların penceresi yok.");
}

} // namespace

struct SqlConsole::Controls {
    Form& form;
    TupPageControl& pages;
    std::function<const TableDefinition*()> focusedTable;
    TupDBMemo& mmDosyaSql = form.add<TupDBMemo>("mmDosyaSql");
    TupQuery& qryDosya = form.add<TupQuery>("qryDosya");
    TupDBMemo& memoRunSql = form.add<TupDBMemo>("memoRunSql");
    TupQuery& qryRunSql = form.add<TupQuery>("qryRunSql");
    TupTextEdit& edtAlanAdi = form.add<TupTextEdit>("edtAlanAdi");
    TupCheckBox& cbSadeceDosyalar = form.add<TupCheckBox>("cbSadeceDosyalar");
    TupTextEdit& edtKopyaAdi = form.add<TupTextEdit>("edtKopyaAdi");
    PopupMenu& pmSonuc = form.add<PopupMenu>("pmSonuc");

    Controls(TupPageControl& pages, std::function<const TableDefinition*()> focusedTable)
        : form(formOf(pages)), pages(pages), focusedTable(std::move(focusedTable)) {
        pmSonuc.item("ExceleGnder1", "Excel'e Gönder", [this] { ExceleGnder1Click(); });
        pages.addPage("tsDosyaBilgileri", "Dosyanın Bilgileri")
            .append({Memo{mmDosyaSql}.readOnly().noLabel(),
                     Inline{Button{"btnDosyaSorgula", "Sorgula", [this] { btnDosyaSorgulaClick(); }}.icon("search"),
                            Stretch{}},
                     Group{"Dosyanın İçeriği", Grid{qryDosya}.named("grdDosyaIcerigi").readOnly()}
                         .named("gbDosyaIcerigi")
                         .hidden()});
        pages.addPage("tsSqlKomut", "SQL Komut Çalıştır")
            .append(
                {Columns{
                     Group{"Sql Komut", Memo{memoRunSql}.noLabel(),
                           Inline{Button{"btnRunSql", "Çalıştır [F5]", [this] { btnRunSqlClick(); }}
                                      .icon("run")
                                      .hint("Çalıştır")
                                      .shortcut("F5"),
                                  Button{"btnTemizle", "Temizle [F10]", [this] { memoRunSql.setEditValue({}); }}
                                      .shortcut("F10"),
                                  Stretch{}}},
                     Group{"Alan Ara", Fields{Edit{edtAlanAdi, "Alan Adı"}},
                           Label{"Database'de hangi alanın hangi dosyalarda kullanıldığını gösterir"}
                               .style(TextStyle::Muted)
                               .wrap(),
                           Check{cbSadeceDosyalar, "Sadece Dosyalar"},
                           Inline{Button{"btnAlanAra", "Bul", [this] { btnAlanAraClick(); }}.icon("search"), Stretch{}}}
                         .width(34),
                 },
                 Group{"Komut Sonucu", Grid{qryRunSql}.named("grdSonuc").readOnly().menu(pmSonuc)}});
        pages.addPage("tsVeritabani", "Veritabanı İşlemleri")
            .append(
                {Group{"Yedek",
                       Inline{Button{"btnGeriYukle", "Yedekten Geri Yükle", [this] { restore(); }}.icon("import"),
                              Stretch{}}},
                 Group{"Kopya", Fields{Edit{edtKopyaAdi, "Yeni Veritabanı Adı"}},
                       Inline{Button{"btnKopyala", "Kopyasını Oluştur", [this] { copy(); }}.icon("copy"), Stretch{}}},
                 Group{"Bakım",
                       Inline{Button{"btnVacuum", "Boş Alanları Geri Ver", [this] { vacuum(); }}, Stretch{}}}});
        for (const char* grid : {"grdDosyaIcerigi", "grdSonuc"}) {
            GridView& view = form.get<TupAdvGrid>(grid).view();
            view.AutoColumns = true;
            view.Editing = view.Inserting = view.Deleting = false;
        }
        form.get<TupAdvGrid>("grdSonuc").view().ShowFooter = true;
        mmDosyaSql.Monospace = memoRunSql.Monospace = true;
        pages.OnChange += [this] { pcChange(); };
    }

    const TableDefinition& table() {
        const TableDefinition* focused = focusedTable();
        if (!focused)
            throw Error("Dosya seçiniz.");
        return *focused;
    }

    void pcChange() {
        const TabSheet* page = pages.ActivePage();
        if (!page)
            return;
        if (page->Name == "tsDosyaBilgileri") {
            form.get<Container>("gbDosyaIcerigi").Visible = false;
            mmDosyaSql.setEditValue(tableScript(table()));
        } else if (page->Name == "tsSqlKomut") {
            memoRunSql.setEditValue("SELECT * FROM " + table().name);
        }
    }

    void btnDosyaSorgulaClick() {
        const BusyCursor busy;
        qryDosya.Close();
        qryDosya.sql("SELECT * FROM " + table().name).open();
        form.get<Container>("gbDosyaIcerigi").Visible = true;
        form.get<TupAdvGrid>("grdDosyaIcerigi").view().ApplyBestFit();
    }

    /// The statement goes as it was typed: it once went in capitals, literals and all.
    void btnRunSqlClick() {
        const QString text = memoRunSql.EditValue().toString();
        if (text.trimmed().isEmpty())
            return;
        if (text.left(6).toUpper() == "SELECT") {
            showResult(text);
            return;
        }
        const int affected = db().run(text).rowsAffected;
        MsgUyar(QString("Bu Komut %1 Satırı Etkiledi.").arg(std::max(affected, 0)), mtWarning);
    }

    void btnAlanAraClick() {
        const QString tables = cbSadeceDosyalar.Checked() ? " AND T.TABLE_TYPE = 'BASE TABLE'" : QString();
        qryRunSql.Close();
        qryRunSql
            .sql("SELECT C.TABLE_NAME AS NAME, CASE WHEN T.TABLE_TYPE = 'BASE TABLE' THEN 'TABLE' ELSE 'VIEW' END AS "
                 "TIP FROM INFORMATION_SCHEMA.COLUMNS C JOIN INFORMATION_SCHEMA.TABLES T ON T.TABLE_NAME = "
                 "C.TABLE_NAME WHERE C.COLUMN_NAME = :NAME" +
                 tables + " ORDER BY 2, 1")
            .open(edtAlanAdi.EditValue().toString().trimmed());
        form.get<TupAdvGrid>("grdSonuc").view().ApplyBestFit();
    }

    void showResult(const QString& text) {
        qryRunSql.Close();
        qryRunSql.sql(text).open();
        form.get<TupAdvGrid>("grdSonuc").view().ApplyBestFit();
    }

    void ExceleGnder1Click() {
        const QString caption = QString(form.Caption()).remove('/');
        const QString path = dialogs().chooseFile(
            {.kind = FileRequest::Save,
             .filter = "Excel (*.xlsx)",
             .path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + '/' + caption + ".xlsx"});
        if (!path.isEmpty())
            ExportGridToExcel(path, form.get<TupAdvGrid>("grdSonuc").view());
    }

    void restore() {
        const QString file = dialogs().chooseFile({.kind = FileRequest::Open,
                                                   .title = "Geri yüklenecek yedek",
                                                   .filter = "Yedek (*.dat *.bak);;Tüm dosyalar (*)"});
        if (file.isEmpty() ||
            !MsgSor(db().address().database + " veritabanı yedekteki haliyle değiştirilecek. Eminmisiniz?"))
            return;
        {
            const BusyCursor busy;
            restoreConnectedDatabase(file);
        }
        MsgUyar("Yedek geri yüklendi.");
    }

    void copy() {
        const QString name = edtKopyaAdi.EditValue().toString().trimmed();
        {
            const BusyCursor busy;
            copyConnectedDatabase(name);
        }
        MsgUyar(name + " veritabanı oluşturuldu.");
    }

    void vacuum() {
        {
            const BusyCursor busy;
            sql::vacuumDatabase(db().address(), false);
        }
        MsgUyar("İşlem Başarıyla Tamamlandı");
    }
};

SqlConsole::SqlConsole(TupPageControl& pages, std::function<const TableDefinition*()> focusedTable)
    : controls(std::make_unique<Controls>(pages, std::move(focusedTable))) {}

SqlConsole::~SqlConsole() = default;

void SqlConsole::allowEditing() {
    for (const char* grid : {"grdDosyaIcerigi", "grdSonuc"}) {
        GridView& view = controls->form.get<TupAdvGrid>(grid).view();
        view.Editing = view.Inserting = view.Deleting = view.ConfirmDelete = true;
    }
}

} // namespace kavrel::schema
