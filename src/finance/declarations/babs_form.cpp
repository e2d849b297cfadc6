#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/lookups/countries.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "finance/declarations/babs_letters.h"
#include "finance/declarations/babs_lines.h"
#include "finance/declarations/taxpayer_block.h"
#include "forms/slips/slip_form.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "reports/library/report_ports.h"

#include <QDir>
#include <QScopeGuard>

namespace kavrel {
namespace {

/// The month's documents of all four sources, each with its side and its counterparty's card.
const char* const monthDocuments = R"(
    SELECT D.SIDE, D.TRANSDATE, D.DOCUMENTNO, D.AMOUNT, D.VAT, D.WITHHOLDING, D.STOPPAGE, D.SOURCE,
           A.COUNTRY, A.TAXOFFICE, A.TAXNO, A.TCNO, A.ACTNO, A.ACTNAME, A.CURRCODE,
           (SELECT TOP 1 G.DESCRIPTION FROM GLBSPECDEF G WHERE G.COMPANYID = D.COMPANYID AND G.ROOT = 'GENEL'
              AND G.ROOTFIELD = 'COUNTRY' AND G.CODE = A.COUNTRY AND G.DESCRIPTION < 'A') AS COUNTRYCODE
    FROM (
        SELECT COMPANYID, ACTID, TRANSDATE, DOCUMENTNO, STATUS, 1 AS SOURCE,
               CASE WHEN TRANSTYPE IN (201, 104) THEN 'BA' ELSE 'BS' END AS SIDE, ISNULL(BABSTOTAL, 0) AS AMOUNT,
               ISNULL(VATSUM, 0) AS VAT, ISNULL(TAKEUPTAXSUM, 0) AS WITHHOLDING, ISNULL(STOPAJ, 0) AS STOPPAGE
        FROM INVOICE WHERE TRANSTYPE IN (201, 104, 101, 204) AND ISNULL(BABSTOTAL, 0) <> 0
        UNION ALL
        SELECT COMPANYID, ACTID, TRANSDATE, DOCUMENTNO, STATUS, 2,
               CASE WHEN TRANSTYPE IN (803, 806) THEN 'BA' ELSE 'BS' END, ISNULL(BABSTOTAL, 0), ISNULL(VATSUM, 0),
               ISNULL(TAKEUPTAXSUM, 0), 0
        FROM EXPREVRECEIPT WHERE TRANSTYPE IN (803, 806, 802, 804) AND ISNULL(BABSTOTAL, 0) <> 0
        UNION ALL
        SELECT COMPANYID, ACTID, TRANSDATE, DOCUMENTNO, STATUS, 3,
               CASE WHEN TRANSTYPE = 809 THEN 'BA' ELSE 'BS' END, ISNULL(TOTAL, 0), 0, 0, 0
        FROM SMM WHERE TRANSTYPE IN (811, 809)
        UNION ALL
        SELECT COMPANYID, ACTID, TRANSDATE, DOCUMENTNO, STATUS, 3,
               CASE WHEN TRANSTYPE = 809 THEN 'BA' ELSE 'BS' END, ISNULL(TOTAL, 0), 0, 0, 0
        FROM SMMSALES WHERE TRANSTYPE IN (811, 809)
        UNION ALL
        SELECT COMPANYID, ACTID, TRANSDATE, DOCUMENTNO, STATUS, 4, 'BA', ISNULL(BABSTOTAL, 0), 0, 0, 0
        FROM MUSTAHSIL WHERE ISNULL(BABSTOTAL, 0) <> 0
    ) D
    JOIN ACT A ON A.COMPANYID = D.COMPANYID AND A.ACTID = D.ACTID
    WHERE D.COMPANYID = :CI AND D.STATUS IN (2, 3) AND D.TRANSDATE >= :FIRST AND D.TRANSDATE < :AFTER)";

/// The number by which a counterparty is reported: for a domestic one its tax number or identity number, or its
/// account number when it has neither.
QString numberOf(const DataRow& document) {
    const QString taxNo = document["TAXNO"].AsString().trimmed(), idNo = document["TCNO"].AsString().trimmed();
    if (document["COUNTRY"].AsString().trimmed() == "Türkiye") {
        if (taxNo.isEmpty() && idNo.isEmpty())
            return document["ACTNO"].AsString().trimmed();
        return taxNo.size() > 1 ? taxNo : idNo.size() > 1 ? idNo : QString();
    }
    if (document["SOURCE"].AsInteger() == 1 || !taxNo.isEmpty())
        return taxNo;
    return idNo;
}

/// Form Ba and Form Bs of one month: the counterparties of the purchases and sales, and the declaration files.
class TfrmeBeyanBABS final : public TfrmupFisForm {
    TupTextEdit& edtLimit = add<TupTextEdit>("edtBABSLIMIT");
    TupTextEdit& edtFolder = add<TupTextEdit>("edtEBEYANDIZIN");
    TupTextEdit& edtNumber = add<TupTextEdit>("edtEBEYANBABSNO");
    /// The month's totals of all its slips, a row a side: of the counterparties in group 0, and of the others.
    TupQuery& qrySummary = add<TupQuery>("qrySummary").sql(R"(
        SELECT I.BABS,
               SUM(CASE WHEN I.GRP = 0 THEN I.MALHIZMETBEDELI ELSE 0 END) AS MALHIZMETBEDELI,
               SUM(CASE WHEN I.GRP = 0 THEN I.BELGESAYISI ELSE 0 END) AS BELGE,
               SUM(CASE WHEN I.GRP = 1 THEN I.MALHIZMETBEDELI ELSE 0 END) AS DMALHIZMETBEDELI,
               SUM(CASE WHEN I.GRP = 1 THEN I.BELGESAYISI ELSE 0 END) AS DBELGE
        FROM EBEYANBABS H JOIN EBEYANBABSITEM I ON I.COMPANYID = H.COMPANYID AND I.EBEYANBABSID = H.EBEYANBABSID
        WHERE H.COMPANYID = :CI AND H.YIL = :YIL AND H.AY = :AY
        GROUP BY I.BABS ORDER BY I.BABS)");
    /// The lines that had been sent before the list was prepared again, whose answers the new lines take over.
    TupMemoryData& tmpSent = add<TupMemoryData>("tmpSent").like(tmpDetail);
    TupFlatButton& btnHazirla = add<TupFlatButton>("btnHazirla");
    TupFlatButton& btnCreateXML = add<TupFlatButton>("btnCreateXML");
    TupFlatButton& btnUlkeKodlari = add<TupFlatButton>("btnUlkeKodlari");
    TupFlatButton& btnRaporHazirla = add<TupFlatButton>("btnRaporHazirla");
    PopupMenu& pmRaporHazirla = add<PopupMenu>("pmRaporHazirla");
    PopupMenu& pmTasarla = add<PopupMenu>("pmTasarla");
    TupDateEdit& edtMutabakatTarihi = add<TupDateEdit>("edtMutabakatTarihi");

    void define() override {
        Caption = "Ba Bs Beyyanname Hazırla";
        master({.table = "VE_EBEYANBABS",
                .key = "EBEYANBABSID",
                .lines = "VE_EBEYANBABSITEM",
                .order = "YIL DESC, AY DESC"});
        ChoiceItems years, months;
        const int thisYear = QDate::currentDate().year();
        for (int year = thisYear - 5; year <= thisYear + 5; ++year)
            years.push_back({year, QString::number(year)});
        for (int month = 1; month <= 12; ++month)
            months.push_back({month, QString::number(month)});
        group("Beyanname", Choice{"YIL", "Yıl", years}.required(), Choice{"AY", "Ay", months}.required());
        group("Ayarlar", Edit{edtLimit, "BABS Limit"}, Edit{edtFolder, "Beyanname Dizini"}.width(40),
              Edit{edtNumber, "BABS No"}, Edit{edtMutabakatTarihi, "Mutabakat Tarihi"});
        group("Ay Özeti", Grid{qrySummary,
                               {{"BABS", ""},
                                Column{"MALHIZMETBEDELI", "Tutar"}.format("#,##0"),
                                Column{"BELGE", "B.Adedi"}.format("0"),
                                Column{"DMALHIZMETBEDELI", "DigerTutar"}.format("#,##0"),
                                Column{"DBELGE", "Dg.B.Adedi"}.format("0")}}
                              .readOnly()
                              .named("grdSummary")
                              .fitColumns()
                              .height(4)
                              .width(60));
        list({{"EBEYANBABSID", "Ref.No"}, {"YIL", "Yıl"}, {"AY", "Ay"}});
        // Only the counterparty's answer is typed: the rest comes from the books and the letters.
        lines({Column{"BABS", "BA BS"}.grouped().readOnly(), Column{"GRP", "Grup"}.grouped().readOnly(),
               Column{"SIRANO", "Sıra No"}.readOnly(), Column{"ULKE", "Ülke"}.readOnly(),
               Column{"ULKESI", "Ülke Adı"}.readOnly(), Column{"UNVAN", "Ünvan"}.width(30).readOnly(),
               Column{"VD", "Vergi Dairesi"}.readOnly(), Column{"VKNO", "V.K.No"}.readOnly(),
               Column{"TCKNO", "TC K.No"}.readOnly(), Column{"BELGESAYISI", "Belge Sayısı"}.readOnly(),
               Column{"MALHIZMETBEDELI", "Mal Hizmet Bedeli"}.format("#,##0").readOnly(),
               Column{"EBELGESAYISI", "eBelge Sayısı"}.readOnly(),
               Column{"EBELGETOPLAM", "eBelge Toplamı"}.format("#,##0").readOnly(),
               Column{"TOPLAMBELGESAYISI", "Toplam Belge Sayısı"}.format("0").readOnly(),
               Column{"SENDEDMAILS", "Gönderilen/Gönderilecek Epostalar"}.width(30).readOnly(),
               Column{"SENDED", "Durumu"}.readOnly(),
               Column{"EBABS_STATUS", "Mutabakatlık Durumu"}.choice({{0, "Eposta Gönderilmedi"},
                                                                     {1, "Onaylandı"},
                                                                     {2, "Rededildi"},
                                                                     {3, "Eposta Gönderildi"},
                                                                     {4, "Kontrol Gerekli"}}),
               Column{"MMESSAGE", "Red Açıklaması "}.width(30)});
        DBGDetailBand.Inserting = DBGDetailBand.Deleting = false;
        DBGDetailBand.OnCustomDrawCell += [](GridCell& cell) { paintLine(cell); };
        header(Label{"BABS grubu 0 olan satırlar kırmızı ise eposta adresi olmayanlardır, yeşil ise eposta "
                     "gönderilmiştir, zemin beyaz ise eposta vardır fakat eposta gönderilmemiştir."}
                   .style(TextStyle::Muted));
        toolbar(Button{btnHazirla, "Hazırla", [this] { btnHazirlaClick(); }}.icon("calculator"));
        toolbar(Button{btnCreateXML, "XML Oluştur", [this] { btnCreateXMLClick(); }}.icon("export"));
        // The button opens its menu, whose first item is what a plain click of such a button would do.
        pmRaporHazirla.item("miGonderilmeyen", "Gönderilmeyenlere Gönder",
                            [this] { sendLetters(LetterLines::Unsent); });
        pmRaporHazirla.item("miTumListe", "Tüm Listeyi Gönder", [this] { sendLetters(LetterLines::All); });
        pmRaporHazirla.item("miDonusOlmayan", "Dönüş Olmayanları Tekrar Gönder",
                            [this] { sendLetters(LetterLines::Unanswered); });
        pmTasarla.item("miTasarla", "Tasarla", [this] { sendLetters(LetterLines::Unsent, true); }).Enabled =
            bool(reportDesigner);
        toolbar(Button{btnRaporHazirla, "Rapor Hazırla"}
                    .icon("print")
                    .tag(RightPrint)
                    .dropDown(pmRaporHazirla)
                    .menu(pmTasarla));
        toolbar(Button{btnUlkeKodlari, "Ülke Kodlarını Oluştur", [] { seedCountryCodes(); }}.icon("add"));
        for (TupTextEdit* edit : {&edtLimit, &edtNumber})
            edit->Properties.OnChange += [this] {
                if (edtLimit.Text().trimmed().isEmpty())
                    edtLimit.setText("0");
            };
    }

    void FormCreate() override {
        edtLimit.setText(GetSysParam("BABSLIMIT"));
        edtFolder.setText(GetSysParam("EBEYANDIZIN"));
        edtNumber.setText(GetSysParam("EBEYANBABSNO"));
        edtMutabakatTarihi.setText(ServerDate().toString("dd.MM.yyyy"));
        if (const QString folder = edtFolder.Text().trimmed(); !folder.isEmpty())
            QDir().mkpath(nativePath(folder));
        TfrmupFisForm::FormCreate();
        btnUlkeKodlari.Visible = countryRows() < 100;
        readSummary();
    }

    void qryMasterAfterInsert() override {
        TfrmupFisForm::qryMasterAfterInsert();
        const QDate lastMonth = QDate::currentDate().addMonths(-1);
        qryMaster["YIL"] = lastMonth.year();
        qryMaster["AY"] = lastMonth.month();
    }

    void OnAfterScroll(DataSet& data) override {
        TfrmupFisForm::OnAfterScroll(data);
        readSummary();
    }

    void afterSave() override {
        TfrmupFisForm::afterSave();
        readSummary();
    }

    void readSummary() {
        qrySummary.open(session().CompanyId, qryMaster["YIL"].AsInteger(), qryMaster["AY"].AsInteger());
    }

    static void paintLine(GridCell& cell) {
        if (cell["GRP"].toInt() != 0)
            return;
        const bool sent = cell["SENDED"].toBool();
        if (!sent && !cell["SENDEDMAILS"].toString().trimmed().isEmpty())
            return;
        cell.background = sent ? QColor(0x2e, 0x7d, 0x32) : QColor(0xc6, 0x28, 0x28);
        cell.color = Qt::white;
    }

    double threshold() {
        bool number = false;
        const double value = edtLimit.Text().trimmed().replace(',', '.').toDouble(&number);
        if (!number) {
            edtLimit.setText("0");
            return 0;
        }
        return value;
    }

    // Preparing

    void btnHazirlaClick() {
        if (!qryMaster.editing())
            return;
        if (!tmpDetail.IsEmpty()) {
            if (!MsgSor("Daha Önce Hazırlanmış Liste Silinecek \n    ve BABS Yeniden Oluşturulacak"))
                return;
            keepSentLines();
            while (!tmpDetail.IsEmpty()) {
                tmpDetail.First();
                tmpDetail.Delete();
            }
        }
        const int year = qryMaster["YIL"].AsInteger(), month = qryMaster["AY"].AsInteger();
        const QDate first(year, month, 1);
        const TupQuery documents(monthDocuments, session().CompanyId, first, first.addMonths(1));
        std::vector<BabsDocument> read;
        for (DataRow row : documents.rows())
            read.push_back({.side = row["SIDE"].AsString().trimmed(),
                            .date = row["TRANSDATE"].AsDate(),
                            .documentNo = row["DOCUMENTNO"].AsString().trimmed(),
                            .amount = row["AMOUNT"].AsFloat(),
                            .vat = row["VAT"].AsFloat(),
                            .withholding = row["WITHHOLDING"].AsFloat(),
                            .stoppage = row["STOPPAGE"].AsFloat(),
                            .country = row["COUNTRY"].AsString().trimmed(),
                            .countryCode = row["COUNTRYCODE"].AsString().trimmed(),
                            .taxOffice = row["TAXOFFICE"].AsString().trimmed(),
                            .number = numberOf(row),
                            .idNumber = row["TCNO"].AsString().trimmed(),
                            .currency = row["CURRCODE"].AsString().trimmed(),
                            .accountName = row["ACTNAME"].AsString().trimmed()});
        const auto nameOf = [](const QString& number) {
            return db()
                .scalar("SELECT TOP 1 ACTNAME FROM ACT WHERE COMPANYID = :CI AND (TAXNO = :A OR TCNO = :B OR ACTNO = "
                        ":C) ORDER BY ACTID",
                        session().CompanyId, number, number, number)
                .toString()
                .trimmed();
        };
        for (const BabsLine& line : babsLines(read, year, month, threshold(), nameOf))
            append(line);
        tmpDetail.First();
        readSummary();
    }

    void keepSentLines() {
        if (!tmpSent.Active())
            tmpSent.Open();
        for (DataRow line : tmpDetail.rows()) {
            if (!line["SENDED"].AsBoolean())
                continue;
            tmpSent.Append();
            for (const Field* field : tmpDetail.Fields())
                if (tmpSent.has(field->FieldName()))
                    tmpSent[field->FieldName()] = line[*field].value();
            tmpSent.Post();
        }
    }

    void append(const BabsLine& line) {
        tmpDetail.Append();
        tmpDetail["BABS"] = line.side;
        tmpDetail["GRP"] = line.group;
        tmpDetail["SIRANO"] = line.serial;
        tmpDetail["ULKE"] = line.countryCode.left(5);
        tmpDetail["ULKESI"] = line.country.left(30);
        tmpDetail["UNVAN"] = line.name.left(50);
        tmpDetail["VD"] = line.taxOffice.left(50);
        tmpDetail["VKNO"] = line.number.left(11);
        tmpDetail["TCKNO"] = line.idNumber.left(11);
        tmpDetail["BELGESAYISI"] = line.paperCount;
        tmpDetail["MALHIZMETBEDELI"] = line.paperAmount;
        tmpDetail["EBELGESAYISI"] = line.eCount;
        tmpDetail["EBELGETOPLAM"] = line.eAmount;
        tmpDetail["TOPLAMBELGESAYISI"] = line.allCount;
        const auto [addresses, account] = contactsOf(line.number, line.idNumber);
        tmpDetail["SENDED"] = false;
        if (!addresses.isEmpty()) {
            tmpDetail["SENDEDMAILS"] = addresses.left(250);
            tmpDetail["ACTID"] = account;
            if (tmpSent.Active()) {
                const int sent = tmpSent.findRow("UNVAN", {tmpDetail["UNVAN"].value()});
                if (sent >= 0) {
                    tmpDetail["EBABS_STATUS"] = tmpSent.valueAt(sent, tmpSent["EBABS_STATUS"]);
                    tmpDetail["SENDED"] = true;
                }
            }
        }
        tmpDetail.Post();
    }

    /// The addresses of the counterparty's contacts who take the Ba/Bs letters, and the account they belong to.
    static std::pair<QString, int> contactsOf(const QString& taxNumber, const QString& idNumber) {
        QStringList conditions;
        if (!taxNumber.isEmpty())
            conditions << "A.TAXNO = :TAXNO";
        if (!idNumber.isEmpty())
            conditions << "A.TCNO = :TCNO";
        if (conditions.isEmpty())
            return {};
        Values values{session().CompanyId};
        if (!taxNumber.isEmpty())
            values.push_back(taxNumber);
        if (!idNumber.isEmpty())
            values.push_back(idNumber);
        TupQuery contacts;
        contacts.sql(R"(
            SELECT DISTINCT A.ACTID, A.TAXNO, A.TCNO, C.EMAIL FROM ACT A
            JOIN ACTCONTACTS C ON C.COMPANYID = A.COMPANYID AND C.ACTID = A.ACTID
            WHERE A.COMPANYID = :CI AND ISNULL(C.EMAIL, '') <> '' AND C.SEND_BABS = 1
              AND (ISNULL(A.TCNO, '') <> '' OR ISNULL(A.TAXNO, '') <> '')
              AND ISNULL(A.TAXNO, '') NOT IN ('1111111111', '2222222222') AND ()" +
                     conditions.join(" OR ") + ")");
        contacts.openWith(values);
        QStringList addresses;
        int account = 0;
        for (DataRow contact : contacts.rows()) {
            addresses << contact["EMAIL"].AsString().trimmed();
            account = contact["ACTID"].AsInteger();
        }
        return {addresses.join(','), account};
    }

    // Reconciliation letters

    void sendLetters(LetterLines lines, bool design = false) {
        requireRight(Tag, RightPrint);
        if (reconciliationServiceUrl().isEmpty() &&
            !MsgSor("Çalışmakta olduğunuz şirketin \"eMutabakat Onay URL'si\" tanımlanmamış.\r\n Raporlama işleminde "
                    "eposta göndermini yaptığınızda onay geri dönüşü\r\n için gerekli olan onay bağlantısı "
                    "çalışmayacaktır.\r\n Bu tanımlamayı Vovudiv/Şirket Tanımlarıdan yapabilirsiniz.\r\n\r\nİlgili "
                    "tanımlamayı yapmadan işleme devam etmek istiyor musunuz?"))
            return;
        if (qryMaster.editing())
            btnKaydetClick();
        if (qryMaster.IsEmpty() || qryMaster.editing())
            return;
        const int slip = qryMaster["EBEYANBABSID"].AsInteger();
        const auto reload = qScopeGuard([this] { reloadLetterLines(*this); });
        runLetters({.slipId = slip,
                    .lines = lines,
                    .markedOnly = markShownLines(DBGDetailBand, "EBEYANBABSITEM", "EBEYANBABSID", slip),
                    .date = edtMutabakatTarihi.Text().trimmed(),
                    .design = design,
                    .mailed = [screen = Watched<TfrmeBeyanBABS>(this)] {
                        if (screen)
                            reloadLetterLines(*screen);
                    }});
    }

    // Country codes

    static int countryRows() {
        return SqlSelectInt("SELECT COUNT(*) FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = 'GENEL' AND "
                            "ROOTFIELD = 'COUNTRY'",
                            {session().CompanyId});
    }

    /// Gives the company a country row, with its Form Ba/Bs code, for each country of the list that it lacks. The
    /// name is kept as long as an account's country can be, so that the same name also finds its e-document code.
    static void seedCountryCodes() {
        inTransaction([] {
            lockUntilCommit("GLBSPECDEF COUNTRY");
            int itemNo = SqlSelectInt("SELECT ISNULL(MAX(ITEMNO), 0) FROM GLBSPECDEF WHERE COMPANYID = :CI AND "
                                      "ROOT = 'GENEL' AND ROOTFIELD = 'COUNTRY'",
                                      {session().CompanyId});
            for (const Country& country : countryList()) {
                const QString name = country.name.left(30);
                if (country.babsCode.isEmpty() ||
                    TableHasRecord("GLBSPECDEF",
                                   "COMPANYID = :CI AND ROOT = 'GENEL' AND ROOTFIELD = 'COUNTRY' AND CODE = :CODE",
                                   {session().CompanyId, name}))
                    continue;
                db().execute(R"(
                    INSERT INTO GLBSPECDEF (COMPANYID, ROOT, ROOTFIELD, ITEMNO, CODE, DESCRIPTION, INSERTUSERID, INSERTDATE)
                    VALUES (:CI, 'GENEL', 'COUNTRY', :ITEMNO, :CODE, :DESCRIPTION, :USERID, GETDATE()))",
                             session().CompanyId, ++itemNo, name, country.babsCode, session().UserId);
            }
        });
    }

    // The files

    void btnCreateXMLClick() {
        if (qryMaster.IsEmpty() || (tmpDetail.IsEmpty() && !qryMaster.editing()))
            return;
        if (qryMaster.editing())
            btnKaydetClick();
        if (!TableHasRecord("EBEYANBABSITEM", CompanyCond() + " AND EBEYANBABSID = :ID",
                            {qryMaster["EBEYANBABSID"].value()}))
            return;
        const TupQuery company("SELECT * FROM COMPANY WHERE COMPANYID = :CI", session().CompanyId);
        const QString folder =
            nativePath(edtFolder.Text().trimmed() + safeFileName(company["TAXNO"].AsString().trimmed()) + '/' +
                       QString::number(qryMaster["YIL"].AsInteger()));
        if (!QDir().mkpath(folder))
            MessageAbort(QString("%1 yaratılamadı").arg(folder));
        QString last;
        for (const char* side : {"ba", "bs"})
            last = writeSide(company, folder, side);
        MsgUyar(last + " kaydedildi.", mtInformation);
    }

    QString writeSide(const TupQuery& company, const QString& folder, const QString& side) {
        const QString upper = side.toUpper(), number = edtNumber.Text().trimmed();
        const int year = qryMaster["YIL"].AsInteger(), month = qryMaster["AY"].AsInteger();
        const TupQuery lines(R"(
            SELECT * FROM EBEYANBABSITEM WHERE COMPANYID = :CI AND EBEYANBABSID = :ID AND BABS = :BABS
              AND MALHIZMETBEDELI >= :LIMIT ORDER BY BABS, GRP, UNVAN)",
                             session().CompanyId, qryMaster["EBEYANBABSID"].AsInteger(), upper, threshold());
        QStringList text;
        const auto put = [&](const QString& element, const QString& value) {
            text << declarationElement(element, value);
        };
        const auto of = [&](const char* column) { return company[column].AsString(); };
        text << R"(<?xml version="1.0" encoding="ISO-8859-9"?>)"
             << QString(R"(<beyanname kodVer="FORM%1_%2" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
                        R"(xsi:noNamespaceSchemaLocation="FORM%1_%2.xsd" >)")
                    .arg(upper, number)
             << "<genel>"
             << "<idari>";
        put("vdKodu", of("TAXOFFICECODE"));
        text << "<donem>";
        put("tip", "aylik");
        put("yil", QString::number(year));
        put("ay", QString::number(month));
        text << "</donem>"
             << "</idari>";
        text << taxpayerBlock(company) << "<ozel>";
        const QString list = side == "ba" ? "alisBildirimi" : "satisBildirimi";
        text << "<" + list + ">";
        qint64 total = 0, serial = 0;
        for (DataRow line : lines.rows()) {
            text << "<" + side + ">";
            put("siraNo", QString::number(++serial));
            put("unvan", line["UNVAN"].AsString());
            put("ulke", line["ULKE"].AsString());
            if (const QString id = line["TCKNO"].AsString().trimmed(); !id.isEmpty())
                put("tckimlikno", id);
            else
                put("vkno", line["VKNO"].AsString());
            const auto amount = qint64(line["MALHIZMETBEDELI"].AsFloat());
            put("belgeSayisi", QString::number(line["BELGESAYISI"].AsInteger()));
            put("malHizmetBedeli", QString::number(amount));
            total += amount;
            text << "</" + side + ">";
        }
        text << "</" + list + ">";
        put(side == "ba" ? "toplamAlimBedeli" : "toplamSatisBedeli", QString::number(total));
        text << "</ozel>"
             << "</beyanname>";

        QByteArray bytes = toCodePage(text.join("\r\n") + "\r\n");
        // What Latin-5 lacks of the Windows page.
        for (char& byte : bytes)
            if (uchar(byte) >= 0x80 && uchar(byte) <= 0x9f)
                byte = '?';
        const QString kind = "_FORM" + upper + "_" + number;
        const QString mm = QString("%1").arg(month, 2, 10, QChar('0')), yyyy = QString::number(year);
        const QString dd = QString::number(QDate(year, month, 1).daysInMonth());
        const QString dated = folder + '/' + safeFileName(of("TAXOFFICECODE").trimmed()) + "_" +
                              safeFileName(of("TAXNO").trimmed()) + kind + "_01" + mm + yyyy + "-" + dd + mm + yyyy +
                              ".xml";
        writeFile(folder + '/' + QString::number(month) + kind + ".xml", bytes);
        writeFile(dated, bytes);
        return dated;
    }
};

const RegisterForm<TfrmeBeyanBABS> babsForm{"TfrmeBeyanBABS"};

} // namespace
} // namespace kavrel
