#include "core/messages/dialogs.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/sql/connection.h"
#include "platform/sql/server/databases.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "schema/administration/maintenance.h"
#include "schema/administration/sql_console.h"
#include "schema/manager/manager_tools.h"
#include "schema/tables/table_script.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace kavrel::schema {
namespace {

constexpr auto Done = "İşlem Başarıyla Tamamlandı";

/// Builds the indexes again one by one, and lists those that failed.
class TfrmIndexDuzenle final : public Form {
public:
    bool DevamEt = true;

private:
    TupLabel& lblDurum = add<TupLabel>("lblDurum");
    TupDBMemo& mmHatalar = add<TupDBMemo>("mmHatalar");
    Timer& Timer1 = add<Timer>("Timer1");

    void define() override {
        Caption = "İndexler Düzenleniyor...";
        WindowSize = {520, 320};
        layout({
            Label{lblDurum},
            Group{"Hata oluşanlar", Memo{mmHatalar}.readOnly().noLabel()}.named("gbHatalar").hidden(),
            Buttons{Button{"Button1", "Vazgeç", [this] { Button1Click(); }}.cancels()},
        });
        Timer1.OnTimer += [this] { Timer1Timer(); };
        Timer1.start(100);
    }

    void Timer1Timer() {
        Timer1.stop();
        const QStringList failed =
            rebuildIndexes({.goOn = [this] { return DevamEt; },
                            .step =
                                [this](int done, int count, const QString& table, const QString& index) {
                                    lblDurum.Caption =
                                        QString("%1 / %2  %3  %4").arg(done).arg(count).arg(table, index);
                                    ProcessMessages(true);
                                }});
        for (const QString& line : failed)
            mmHatalar.addLine(line);
        if (!failed.isEmpty()) {
            get<Container>("gbHatalar").Visible = true;
            return;
        }
        ModalResult = mrOk;
    }

    void Button1Click() {
        DevamEt = false;
        if (mmHatalar.EditValue().toString().isEmpty())
            ModalResult = mrCancel;
        else
            get<Container>("gbHatalar").Visible = true;
    }
};
const RegisterForm<TfrmIndexDuzenle> indexWindow{"TfrmIndexDuzenle"};

/// Writes the tables and indexes of the database as it stands in the form of the table definitions.
class TfrmTableScript final : public Form {
    TupLabel& lblDurum = add<TupLabel>("lblDurum");

    void define() override {
        Caption = "Table Script";
        WindowSize = {420, 120};
        layout({
            Toolbar{Button{"ableScript1", "Table Script", [this] { ableScript1Click(); }},
                    Button{"IndexScript1", "Index Script", [this] { IndexScript1Click(); }}, Stretch{}},
            Label{lblDurum}.style(TextStyle::Muted),
        });
    }

    static void writeFile(const QString& name, const QString& text) {
        QSaveFile file(QCoreApplication::applicationDirPath() + '/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
            throw Error(name + " yazılamadı: " + file.errorString());
    }

    static QStringList userTables() {
        QStringList names;
        for (const Values& row : db().select("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = "
                                             "'BASE TABLE' ORDER BY TABLE_NAME")
                                     .rows)
            names << row[0].toString();
        return names;
    }

    void ableScript1Click() {
        QString text;
        for (const QString& table : userTables()) {
            const auto info = db().tableInfo(table);
            if (!info)
                continue;
            text += "table " + table + "\n";
            for (const sql::Column& column : info->columns) {
                QString type = sqlTypeName(column);
                text += "    " + column.name.leftJustified(24) + ' ' + type +
                        (column.nullable ? QString() : QString(" NOT NULL")) + '\n';
            }
            if (!info->primaryKey.isEmpty())
                text += "    key " + info->primaryKey.join(", ") + '\n';
            text += '\n';
        }
        writeFile("TableScript.txt", text);
        lblDurum.Caption = "Table Bitti";
    }

    void IndexScript1Click() {
        QString text, last;
        for (const auto& [table, index] : sql::tableIndexes(db().address())) {
            const auto info = db().tableInfo(table);
            if (index.startsWith("PK_", Qt::CaseInsensitive) || index.endsWith("_pkey", Qt::CaseInsensitive))
                continue;
            if (table != last)
                text += (last.isEmpty() ? "" : "\n") + table + '\n';
            last = table;
            text += "    index " + index + '\n';
        }
        writeFile("IndexScript.txt", text);
        lblDurum.Caption = "Index Bitti";
    }

    static QString sqlTypeName(const sql::Column& column) {
        using sql::DataType;
        static const std::map<DataType, QString> names{{DataType::Bit, "BIT"},
                                                       {DataType::TinyInt, "TINYINT"},
                                                       {DataType::SmallInt, "SMALLINT"},
                                                       {DataType::Int, "INT"},
                                                       {DataType::BigInt, "BIGINT"},
                                                       {DataType::Decimal, "DECIMAL"},
                                                       {DataType::Money, "MONEY"},
                                                       {DataType::Real, "REAL"},
                                                       {DataType::Float, "FLOAT"},
                                                       {DataType::Char, "CHAR"},
                                                       {DataType::VarChar, "VARCHAR"},
                                                       {DataType::NChar, "NCHAR"},
                                                       {DataType::NVarChar, "NVARCHAR"},
                                                       {DataType::Text, "TEXT"},
                                                       {DataType::NText, "NTEXT"},
                                                       {DataType::Date, "DATE"},
                                                       {DataType::Time, "TIME"},
                                                       {DataType::SmallDateTime, "SMALLDATETIME"},
                                                       {DataType::DateTime, "DATETIME"},
                                                       {DataType::Binary, "BINARY"},
                                                       {DataType::VarBinary, "VARBINARY"},
                                                       {DataType::Image, "IMAGE"},
                                                       {DataType::UniqueIdentifier, "UNIQUEIDENTIFIER"}};
        QString name = names.at(column.type);
        switch (column.type) {
        case DataType::Decimal:
            return name + QString("(%1,%2)").arg(column.size).arg(column.scale);
        case DataType::Char:
        case DataType::VarChar:
        case DataType::NChar:
        case DataType::NVarChar:
        case DataType::Binary:
        case DataType::VarBinary:
            return name + '(' + (column.size == 0 ? QString("MAX") : QString::number(column.size)) + ')';
        default:
            return name;
        }
    }
};
const RegisterForm<TfrmTableScript> scriptWindow{"TfrmTableScript"};

class Administration final : public DatabaseAdministration {
    std::unique_ptr<SqlConsole> console;

    void addPages(TupPageControl& pages, std::function<const TableDefinition*()> focusedTable) override {
        console = std::make_unique<SqlConsole>(pages, std::move(focusedTable));
    }

    void enterExpertMode() override {
        if (console)
            console->allowEditing();
    }

    void showTableScripts(Form& owner) override {
        Q_UNUSED(owner);
        openForm("TfrmTableScript");
    }

    void shrinkDatabase() override {
        {
            const BusyCursor busy;
            sql::vacuumDatabase(db().address(), true);
        }
        MsgUyar(Done);
    }

    void maintainDatabase() override {
        if (!MsgSor("Bakım İşlemi Başlatılacak Eminmisiniz?"))
            return;
        QString kept;
        {
            const BusyCursor busy;
            kept = maintainConnectedDatabase();
        }
        MsgUyar(QString(Done) + " " + "Program Kapatılacak.\rEski veritabanı " + kept + " adıyla saklandı.", mtWarning,
                {mrOk});
        QCoreApplication::exit();
    }

    void reorganiseIndexes() override {
        if (!MsgSor("Eminmisiniz"))
            return;
        makeForm("TfrmIndexDuzenle")->ShowModal();
    }
};

[[maybe_unused]] const auto& connected = databaseAdministration.connect<Administration>();

} // namespace
} // namespace kavrel::schema
