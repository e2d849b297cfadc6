#include "core/messages/dialogs.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "schema/administration/data_files.h"
#include "schema/manager/manager_tools.h"
#include "schema/manager/upgrade_run.h"
#include "schema/system_data/rowset_file.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSaveFile>
#include <QUrl>

namespace kavrel::schema {
namespace {

/// The tables whose rows the system ships, of which an insert script can be made.
const QStringList seedTables{"GLBTABLEDESC", "ISLEMLER",      "CRMFRMOBJECTS", "GLBERRORS",     "TRANSROOT",
                             "UPSYSPARAM",   "UPSYSSPECTYPE", "COMBO",         "STOCKCOUNTLOOK"};
const QStringList auditColumns{"INSERTDATE", "EDITDATE", "INSERTUSERID", "EDITUSERID"};

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0 || !file.commit())
        throw Error(path + " yazılamadı: " + file.errorString());
}

QString literal(const Value& value) {
    if (value.isNull())
        return "NULL";
    switch (value.kind()) {
    case Value::Kind::Boolean:
    case Value::Kind::Integer:
    case Value::Kind::Float:
    case Value::Kind::Decimal:
        return value.toString();
    default:
        return "N'" + value.toString().replace('\'', "''") + '\'';
    }
}

/// Publishes the shipped tables from the reference database.
class TfrmXmlHazirla final : public Form {
    TupTextEdit& edtServer = add<TupTextEdit>("edtServer");
    TupTextEdit& edtDatabase = add<TupTextEdit>("edtDatabase");
    TupLabel& lblDikkat = add<TupLabel>("lblDikkat");
    TupLabel& lblYanlis = add<TupLabel>("lblYanlis");
    TupDBRadioGroup& rbOlustur = add<TupDBRadioGroup>("rbOlustur");
    Timer& tmrUyari = add<Timer>("tmrUyari");

    void define() override {
        Caption = "Xml Hazirlama";
        WindowSize = {560, 420};
        ChoiceItems tables;
        for (const QString& table : seedTables)
            tables.push_back({table, table});
        layout({
            Fields{Edit{edtServer, "Sunucu"}.readOnly(), Edit{edtDatabase, "Veritabanı"}.readOnly()},
            Inline{Label{lblDikkat, "DİKKAT!"}.style(TextStyle::Warning).hidden(),
                   Label{lblYanlis, "Yanlış Yerdesiniz."}.style(TextStyle::Warning).hidden(), Stretch{}},
            Radio{rbOlustur, " Oluşturulacak Xml Dosyaları ", tables, 1}.onChange([this] { rgGuncelleClick(); }),
            Buttons{Button{"btnOlustur", "Oluştur", [this] { btnOlusturClick(); }}.primary(),
                    Button{"btnKapat", "Kapat", [this] { Close(); }}.cancels()},
        });
        tmrUyari.OnTimer += [this] { lblDikkat.Visible = lblYanlis.Visible = !lblDikkat.Visible(); };
    }

    void FormShow() override {
        Form::FormShow();
        const sql::Address address = db().address();
        edtServer.setEditValue(address.host);
        edtDatabase.setEditValue(address.database);
        const QString server = IniReadString("XmlHazirla", "YayinSunucusu", "");
        const QStringList databases =
            IniReadString("XmlHazirla", "YayinVeritabanlari", "").split(',', Qt::SkipEmptyParts);
        const bool wrongServer = server.isEmpty() || address.host.compare(server, Qt::CaseInsensitive) != 0;
        const bool wrongDatabase = !databases.contains(address.database, Qt::CaseInsensitive);
        for (auto [edit, wrong] : {std::pair{&edtServer, wrongServer}, std::pair{&edtDatabase, wrongDatabase}}) {
            edit->Bold = wrong;
            edit->FontColor = wrong ? QColor(Qt::red) : QColor();
        }
        if (wrongServer || wrongDatabase)
            tmrUyari.start(500);
    }

    void rgGuncelleClick() {
        const QString table = rbOlustur.EditValue().toString();
        if (table.isEmpty())
            return;
        const QStringList script = insertScript(table);
        if (script.isEmpty()) {
            MsgUyar(table + " kayıt bulunamadı.");
            return;
        }
        QGuiApplication::clipboard()->setText(script.join('\n'));
        MsgUyar(table + " Tablosunun Insert SQLi hafızaya kopyalandı. frmUpdateLib de ilgili memonun içine "
                        "yapıştırınız. ");
    }

    void btnOlusturClick() {
        const QString folder = publishingFolder();
        for (const Values& row : db().select("SELECT DOSYAADI FROM GUNCELLE ORDER BY DOSYAADI").rows)
            writeDataFile(row[0].toString().trimmed(), folder);
        MsgUyar("XML Dosyaları '" + folder + "' Yoluna Oluşturuldu...");
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
};
const RegisterForm<TfrmXmlHazirla> publishingWindow{"TfrmXmlHazirla"};

class Publisher final : public DataFilePublisher {
    void exportTables(const Tables& tables) override {
        const QStringList written = exportDataFiles(tables);
        if (!written.isEmpty())
            MsgUyar('\'' + written.front() + "' Başarı İle Oluşturuldu.");
    }

    void prepareDataFiles(Form& owner) override {
        Q_UNUSED(owner);
        makeForm("TfrmXmlHazirla")->ShowModal();
    }

    void writeNews() override {
        writeNewsFile();
        MsgUyar("İşlem Başarıyla Tamamlandı");
    }
};

[[maybe_unused]] const auto& connected = dataFilePublisher.connect<Publisher>();

} // namespace

QString publishingFolder() {
    QString folder = QCoreApplication::applicationDirPath() + '/';
    const int program = folder.indexOf("/Program/", 0, Qt::CaseInsensitive);
    if (program >= 0)
        folder.replace(program, 9, "/Update/");
    return folder;
}

void writeDataFile(const QString& table, const QString& folder) {
    const QString select = table.compare("UPSYSPARAM", Qt::CaseInsensitive) == 0
                               ? "SELECT * FROM UPSYSPARAM\nWHERE COMPANYID = 0 AND CPERIODID = 0 AND GROUPID <> 121"
                               : "SELECT * FROM " + table;
    writeFile(folder + table + ".xml", writeRowset(db().select(select)));
}

QStringList exportDataFiles(const Tables& tables) {
    const QString folder = systemDataOptions().updateFolder;
    db().execute("DELETE FROM GUNCELLE");
    QStringList written;
    for (const TableDefinition* table : tables) {
        writeDataFile(table->name, folder);
        db().execute("INSERT INTO GUNCELLE (DOSYAADI) VALUES (:NAME)", table->name);
        written << folder + table->name + ".xml";
    }
    // The list that the loader reads, in the order of loading.
    writeFile(folder + "update.xml", writeRowset(db().select("SELECT DOSYAADI FROM GUNCELLE")));
    return written;
}

QStringList insertScript(const QString& table) {
    QString from = " FROM " + table;
    if (table == "UPSYSPARAM")
        from += " WHERE COMPANYID = 0 AND CPERIODID = 0 AND GROUPID <> 121";
    else if (table == "ACC")
        from += " WHERE LEN(ACCNO) <= 3 ORDER BY ACCNO";
    const sql::Result rows = db().select("SELECT *" + from);
    QStringList columns;
    std::vector<int> kept;
    for (size_t column = 0; column < rows.columns.size(); ++column) {
        if (auditColumns.contains(rows.columns[column].name, Qt::CaseInsensitive))
            continue;
        columns << rows.columns[column].name;
        kept.push_back(int(column));
    }
    QStringList script;
    for (const Values& row : rows.rows) {
        QStringList values;
        for (const int column : kept)
            values << literal(row[size_t(column)]);
        script << "INSERT INTO TMP_" + table + " (" + columns.join(", ") + ") VALUES (" + values.join(", ") + ")";
    }
    return script;
}

void writeNewsFile() {
    const QString path = publishingFolder() + "YeniNeVar.txt";
    QFile::remove(path);
    QString text;
    for (const Values& row :
         db().select(
                 "SELECT TOP 100 CASE WHEN TESTDATE IS NOT NULL THEN TESTDATE ELSE STOPDATE END AS STOPDATE, DESC2 "
                 "FROM DORVREQ WHERE ISNULL(NEWSVISIBLE, 0) = 1 AND DESC2 <> '' AND STOPDATE IS NOT NULL ORDER BY 1 "
                 "DESC")
             .rows)
        text += row[0].toDate().toString("dd.MM.yyyy") + " - " + row[1].toString().trimmed() + "\r\n";
    writeFile(path, text.toUtf8());
}

} // namespace kavrel::schema
