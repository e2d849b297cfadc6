#include "finance/declarations/declaration_form.h"

#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "finance/declarations/declaration_values.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"

namespace kavrel {
namespace {

/// The columns of a party of the declaration, after their prefix, and their elements in the file.
struct PartyField {
    const char* column;
    const char* element;
};
constexpr PartyField partyFields[] = {{"VERGINO", "vergiNo"},
                                      {"SOYADI", "soyadi"},
                                      {"ADI", "adi"},
                                      {"TCKIMLIKNO", "tcKimlikNo"},
                                      {"TICSICILNO", "ticSicilNo"},
                                      {"EPOSTA", "eposta"},
                                      {"TELALANKODU", "alanKodu"},
                                      {"TELNO", "telNo"}};

Item partyEdits(const QString& prefix) {
    return Columns{
        Fields{Edit{prefix + "VERGINO", "Vergi Kimlik Numarası"},
               Edit{prefix + "TCKIMLIKNO", "Vergi Kimlik Numarası (TC Kimlik No)"},
               Edit{prefix + "SOYADI", "Soyadı (Ünvanı)"}, Edit{prefix + "ADI", "Adı (Ünvanın Devamı)"}},
        Fields{Edit{prefix + "TICSICILNO", "Ticaret Sicil No"}, Edit{prefix + "EPOSTA", "E-Posta"},
               Inline{Edit{prefix + "TELALANKODU", "İrtibat No"}.width(5), Edit{prefix + "TELNO"}.noLabel()}}};
}

} // namespace

DeclarationForm::DeclarationForm(DeclarationKind kind) : kind_(std::move(kind)) {}

void DeclarationForm::define() {
    Caption = kind_.caption;
    master({.table = "VE_" + kind_.table, .key = keyField(), .order = "BASTARIH DESC"});
    list({{keyField(), "Ref."},
          {"BASTARIH", "Başlangıç Tarihi"},
          {"BITTARIH", "Bitiş Tarihi"},
          {"M_VERGIDAIRESI", "Vergi Dairesi"},
          Column{"M_DONEMTIPI", kind_.periodTypeCaption}.choice(kind_.periodTypes),
          {"M_TCKIMLIKNO", "TC Kimlik No"},
          {"M_VERGINO", "Vergi No"},
          {"M_SOYADI", "Soyadı (Ünvanı)"},
          {"M_ADI", "Adı (Ünvanın Devamı)"},
          {"M_TICSICILNO", "Ticaret Sicil No"},
          {"M_EPOSTA", "E-Posta"},
          {"M_TELALANKODU", "Alan Kodu"},
          {"M_TELNO", "Telefon"}});
    page("Genel Bilgiler",
         Columns{Group{"İdari Bilgiler", Fields{Edit{"M_VERGIDAIRESI", "Vergi Dairesi"},
                                                Choice{"M_DONEMTIPI", kind_.periodTypeCaption, kind_.periodTypes},
                                                DateEdit{"BASTARIH", "Başlangıç Tarihi"}.required(),
                                                DateEdit{"BITTARIH", "Bitiş Tarihi"}.required()}},
                 Group{"Mükellefin", partyEdits("M_")}});
    definePages();
    page("Düzenleme Bilgileri", Group{"Beyannameyi Düzenleyen", partyEdits("BD_")},
         Group{kind_.filerGroup, Radio{"BV_TIP", kind_.filerGroup, kind_.filerKinds, 3}, partyEdits("BV_")});
    toolbar(
        Button{btnBeyannameHazirla, "Beyanname Hazırla", [this] { btnBeyannameHazirlaClick(); }}.icon("calculator"));
    toolbar(Button{btnCreateXML, "XML Oluştur", [this] { btnCreateXMLClick(); }}.icon("export"));
}

void DeclarationForm::qryMasterAfterInsert() {
    TfrmUpKartForm::qryMasterAfterInsert();
    qryMaster["BV_TIP"] = 1;
    // The month before this one, which is the one usually declared.
    const QDate month = QDate::currentDate().addMonths(-1);
    qryMaster["BASTARIH"] = QDate(month.year(), month.month(), 1);
    qryMaster["BITTARIH"] = QDate(month.year(), month.month(), month.daysInMonth());
    if (!kind_.periodTypes.empty())
        qryMaster["M_DONEMTIPI"] = kind_.periodTypes.front().value;
}

void DeclarationForm::SetButtons() {
    TfrmUpKartForm::SetButtons();
    btnBeyannameHazirla.Enabled = qryMaster.editing();
    btnCreateXML.Enabled = !qryMaster.editing() && qryMaster.Active() && !qryMaster.IsEmpty();
}

void DeclarationForm::prepareSave() {
    SetCalcFields();
    if (firstDay().isValid() && lastDay().isValid() && lastDay() < firstDay())
        MessageAbort("Bitiş Tarihi Başlangıç Tarihinden önce olamaz.");
    TfrmUpKartForm::prepareSave();
}

// Preparing

void DeclarationForm::btnBeyannameHazirlaClick() {
    if (!qryMaster.editing() || !MsgSor(" Eminmisiniz?"))
        return;
    if (!firstDay().isValid() || !lastDay().isValid())
        MessageAbort("Başlangıç ve Bitiş Tarihi giriniz.");
    const BusyCursor busy;
    fillFromCompany();
    const TupQuery settings("SELECT TOP 1 * FROM " + kind_.table + "AYAR WHERE COMPANYID = :CI AND CPERIODID = :CPI",
                            session().CompanyId, session().CPeriodId);
    prepare(settings);
    SetCalcFields();
}

void DeclarationForm::fillFromCompany() {
    const TupQuery company("SELECT * FROM COMPANY WHERE COMPANYID = :CI", session().CompanyId);
    const auto text = [&](const char* column) { return company[column].AsString().trimmed(); };
    qryMaster["M_SOYADI"] = text("COMPANYNAME");
    qryMaster["M_ADI"] = text("COMPANYNAME2");
    qryMaster["M_VERGIDAIRESI"] = text("TAXOFFICECODE");
    qryMaster["M_VERGINO"] = text("TAXNO");
    if (text("TCKIMLIKNO").toLongLong() > 0)
        qryMaster["M_TCKIMLIKNO"] = text("TCKIMLIKNO");
    qryMaster["M_EPOSTA"] = text("EMAIL");
    if (kind_.companyAreaCode) {
        qryMaster["M_TELALANKODU"] = text("PHONEAREACODE").left(3);
        qryMaster["M_TELNO"] = text("PHONE1").left(15);
    } else {
        qryMaster["M_TELALANKODU"] = text("PHONE1").left(3);
        qryMaster["M_TELNO"] = text("PHONE1").mid(3, 15);
    }
    qryMaster["M_TICSICILNO"] = text("TICSICILNO");
    for (const char* column :
         {"SOYADI", "ADI", "VERGIDAIRESI", "VERGINO", "TCKIMLIKNO", "EPOSTA", "TELALANKODU", "TELNO", "TICSICILNO"})
        qryMaster[QString("BV_") + column] = qryMaster[QString("M_") + column].value();
    // The company's accountant prepares it.
    for (const auto& [field, column] :
         std::initializer_list<std::pair<const char*, const char*>>{{"TELNO", "MMTELNO"},
                                                                    {"TELALANKODU", "MMALANKODU"},
                                                                    {"EPOSTA", "MMEMAIL"},
                                                                    {"VERGINO", "MMVERGINO"},
                                                                    {"ADI", "MMADI"},
                                                                    {"SOYADI", "MMSOYADI"},
                                                                    {"TCKIMLIKNO", "MMTCKIMLIKNO"},
                                                                    {"TICSICILNO", "MMTICSICILINO"}}) {
        Field& target = qryMaster[QString("BD_") + field];
        target = text(column).left(target.Size > 0 ? target.Size : 100);
    }
}

double DeclarationForm::accountValue(const DataSet& settings, const QString& column) const {
    if (settings.IsEmpty() || !settings.has(column))
        return 0;
    return declarationAccountValue(settings[column].AsInteger(), firstDay(), lastDay());
}

// Lines

TupMemoryData& DeclarationForm::declarationLines(const QString& name, const QString& table, const QString& extra) {
    const bool ofPeriod = table != "EBEYANMMVB" && table != "EBEYANMODEMELER" && table != "EBEYANYTKV";
    TupMemoryData& lines = detail(name, "SELECT * FROM " + table + " WHERE COMPANYID = :COMPANYID" +
                                            (ofPeriod ? " AND CPERIODID = :CPERIODID" : "") + " AND " + keyField() +
                                            " = :" + keyField() + extra + " ORDER BY ITEMNO");
    stored(lines).BeforePost += [table, key = keyField()](DataSet& row) {
        if (row.State() == dsInsert)
            TableMaxValueForEdit(row, table, "ITEMNO;" + key);
    };
    return lines;
}

std::unique_ptr<TupQuery> DeclarationForm::savedLines(const QString& table, const QString& extra) const {
    auto lines = std::make_unique<TupQuery>();
    lines->sql("SELECT * FROM " + table + " WHERE COMPANYID = :CI AND " + keyField() + " = :ID" + extra +
               " ORDER BY ITEMNO");
    lines->open(session().CompanyId, qryMaster[keyField()].AsInteger());
    return lines;
}

void DeclarationForm::empty(DataSet& lines) {
    while (!lines.IsEmpty()) {
        lines.First();
        lines.Delete();
    }
}

void DeclarationForm::display(DataSet& shown, std::initializer_list<std::pair<const char*, double>> figures) {
    if (shown.IsEmpty())
        shown.Append();
    else
        shown.Edit();
    for (const auto& [field, value] : figures)
        shown[field] = value;
    shown.Post();
}

double DeclarationForm::sumOf(const DataSet& lines, const QString& field) {
    double sum = 0;
    for (DataRow row : lines.rows())
        sum += row[field].AsFloat();
    return sum;
}

// The file

QString DeclarationForm::periodTag() const {
    const QString type = qryMaster["M_DONEMTIPI"].AsString().trimmed();
    return type == "1" ? "aylik" : type == "2" ? "3aylik" : QString();
}

QString DeclarationForm::filerTag() const {
    switch (qryMaster["BV_TIP"].AsInteger()) {
    case 2:
        return "mirasci";
    case 3:
        return "temsilci";
    default:
        return "kendisi";
    }
}

void DeclarationForm::btnCreateXMLClick() {
    if (qryMaster.editing() || qryMaster.IsEmpty())
        return;
    const QString taxNumber =
        db().scalar("SELECT TAXNO FROM COMPANY WHERE COMPANYID = :CI", session().CompanyId).toString().trimmed();
    const QString folder = declarationFolder(GetSysParam("EBEYANDIZIN"), taxNumber, firstDay());
    if (folder.isEmpty())
        MessageAbort(QString("%1 Adlı dosya oluşturulamadı !").arg(folder));
    const QString path = withTrailingSlash(folder) + kind_.fileName;
    DeclarationXml xml;
    xml.open("beyanname").attribute("kodVer", kind_.schema).attribute("paraBirimi", session().SystemDoviz.trimmed());
    writeGeneral(xml);
    xml.open("ozel");
    writeParticulars(xml);
    writeFile(path, xml.finish());
    MsgUyar(QString("%1 Adlı dosya oluşturuldu.").arg(path));
}

void DeclarationForm::writeGeneral(DeclarationXml& xml) {
    xml.open("genel").open("idari").element("vdKodu", qryMaster["M_VERGIDAIRESI"].AsString()).open("donem");
    if (const QString tag = periodTag(); !tag.isEmpty())
        xml.element("tip", tag);
    xml.integer("yil", lastDay().year()).integer("ay", lastDay().month()).close().close();
    xml.open("mukellef");
    for (const auto& [column, element] : {std::pair{"M_VERGINO", "vergiNo"},
                                          {"M_SOYADI", "soyadi"},
                                          {"M_TCKIMLIKNO", "tcKimlikNo"},
                                          {"M_TICSICILNO", "ticSicilNo"},
                                          {"M_EPOSTA", "eposta"},
                                          {"M_TELALANKODU", "alanKodu"},
                                          {"M_TELNO", "telNo"}})
        xml.element(element, qryMaster[column].AsString());
    xml.close();
    xml.open("duzenleyen");
    writeParty(xml, "BD_", true);
    xml.close().open("gonderen");
    writeParty(xml, "BV_", true);
    xml.close().open("hsv").attribute("sifat", filerTag());
    writeParty(xml, "BV_", true);
    xml.close().close();
}

void DeclarationForm::writeParty(DeclarationXml& xml, const QString& prefix, bool withName) {
    for (const PartyField& field : partyFields)
        if (withName || QString(field.column) != "ADI")
            xml.element(field.element, qryMaster[prefix + field.column].AsString());
}

} // namespace kavrel
