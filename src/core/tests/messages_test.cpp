#include "core/messages/dialogs.h"
#include "core/session/connection.h"
#include "platform/ui/application.h"

#include "core/data/transactions.h"
#include "core/messages/captions.h"
#include "core/messages/catalogue.h"
#include "core/messages/small_windows.h"
#include "core/messages/translation.h"
#include "platform/data/data_source.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class Messages : public CompanyTest {
protected:
    static QStringList recorded() {
        return rows("SELECT KULLANICI, ACIKLAMA, CEVAP FROM UPEVENTMSG ORDER BY UPEVENTMSGID");
    }
};

TEST_F(Messages, WarningsAndAnswersAreRecorded) {
    expectMessage("general network error");
    answer(No).to("Silinsin");
    answer(Yes).to("Yazdırılsın");
    EXPECT_TRUE(MsgUyar("general network error"));
    EXPECT_FALSE(MsgSor("Silinsin mi?"));
    EXPECT_TRUE(MsgSor("Yazdırılsın mı?", false));
    EXPECT_THAT(recorded(), ElementsAre("AYSE|general network error|Evet", "AYSE|Silinsin mi?|Hayır"));
}

/// A question waits over controls that show what they hold: those held until the program waits hear of it first.
TEST_F(Messages, AQuestionWaitsOverControlsThatShowWhatTheyHold) {
    struct Recorder final : DataObserver {
        int heard = 0;
        void dataChanged(Change, Field*) override { ++heard; }
    };
    TupMemoryData names{{{"NAME", ftString, 10}}};
    names.append({{"NAME", "Işık"}});
    TupDataSource source(names);
    Recorder controls;
    source.addObserver(controls);
    source.holdUntilAsked();
    names.append({{"NAME", "İnci"}});
    EXPECT_EQ(controls.heard, 0);
    answer(Yes).to("Devam");
    EXPECT_TRUE(MsgSor("Devam edilsin mi?", false));
    EXPECT_EQ(controls.heard, 1);
    source.removeObserver(controls);
}

TEST_F(Messages, AnAbortUndoesTheSaveButNotItsOwnRecord) {
    expectMessage("Stok yetersiz");
    StartTrans();
    insert("GLBCURR", {{"CURRCODE", "DNM"}});
    EXPECT_THROW(MessageAbort("Stok yetersiz"), Abort);
    EXPECT_EQ(count("GLBCURR", "CURRCODE = 'DNM'"), 0);
    EXPECT_THAT(recorded(), ElementsAre("AYSE|Stok yetersiz|Evet"));
}

TEST_F(Messages, ARefusalShowsAsAWarningAndOnlyAQuestionAsOne) {
    for (const char* text : {"Kodu Boş Geçemezsiniz", "Banka Tanımlamak Zorundasınız", "Silinsin mi?", "Bilgi"})
        expectMessage(text);
    MsgUyar("Kodu Boş Geçemezsiniz");
    EXPECT_THROW(MessageAbort("Banka Tanımlamak Zorundasınız"), Abort);
    MsgUyar("Silinsin mi?", mtConfirmation, {mrYes, mrNo});
    MsgUyar("Bilgi", mtInformation);
    EXPECT_THAT(messageTypes(), ElementsAre(mtWarning, mtWarning, mtConfirmation, mtInformation));
}

TEST_F(Messages, AnErrorIsShownAloneAndNotAsAListOfWarnings) {
    expectMessage("Stok yetersiz");
    const ErrorHandler former = setErrorHandler(AppEventsException);
    EXPECT_FALSE(guarded([] { throw Error("Stok yetersiz"); }));
    setErrorHandler(former);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().front(), "Stok yetersiz");
}

TEST_F(Messages, ABatchOfOneWarningShowsItPlainly) {
    expectMessage("Tek uyarı");
    collectingWarnings([] { MsgUyar("Tek uyarı"); });
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().front(), "Tek uyarı");
}

TEST_F(Messages, ABatchShowsItsWarningsOnceAtItsEnd) {
    expectMessage("---------------\nBir\n---------------\nİki");
    collectingWarnings([] {
        MsgUyar("<b>Bir</b>\r");
        MsgUyar("İki");
    });
    TopluMsgUyarGoster();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(recorded().size(), 2);
}

TEST_F(Messages, AQuestionCanBeRefusedWithoutStyledDialogs) {
    answer(No).to("Kapat");
    EXPECT_EQ(ShowCustomMessageDlg("<b>Kapat</b>", mtConfirmation, {mrYes, mrNo}), mrNo);
    answer(No).to("Kapat");
    EXPECT_FALSE(MsgUyar("Kapat", mtConfirmation, {mrYes, mrNo})); // only OK is a yes
}

TEST_F(Messages, TheDateRangeBecomesACondition) {
    whenShown("TfrmRaporTarihKosul", [](Screen dialog) {
        dialog.screenshot("date_range");
        dialog.fill("edtBaslangic", "").fill("edtBitis", "05.03.2026").click("BtnTamam");
    });
    EXPECT_EQ(AskDateRangeCond("T"), " AND T <= CONVERT(DATETIME,'05.03.2026',104)");
    whenShown("TfrmRaporTarihKosul", [](Screen dialog) { dialog.press("Esc"); });
    EXPECT_THROW(AskDateRangeCond("T"), Abort);

    // By Enter alone: the first date, the second, and the range is taken.
    whenShown("TfrmRaporTarihKosul", [](Screen dialog) {
        dialog.focus("edtBaslangic").press("Ctrl+A").type("01.02.2026\n").press("Ctrl+A").type("28.02.2026\n");
    });
    EXPECT_EQ(AskDateRangeCond("T"),
              " AND T >= CONVERT(DATETIME,'01.02.2026',104) AND T <= CONVERT(DATETIME,'28.02.2026',104)");
}

TEST_F(Messages, CaptionsAreReadOnce) {
    insert("GLBFIELDTITLES", {{"FIELDNAME", "DNMID"}, {"SHORTNAME", "_DENEME"}, {"CAPTION", "Deneme No"}});
    insert("GLBTABLEDESC", {{"LANGID", 1}, {"TABLENAME", "DNM"}, {"SHORTNAME", "DENEME"}, {"CAPTION", "Denemeler"}});
    LoadTurkceKolonNames();
    LoadTurkceTableNames();
    const qint64 statements = db().statementCount();
    EXPECT_EQ(GetFieldTitle("_DENEME"), "Deneme No");
    EXPECT_EQ(GetFieldTitle("BILINMEZ"), "BILINMEZ");
    EXPECT_EQ(GetColumnShortName("dnmid"), "_DENEME");
    EXPECT_EQ(GetTableShortName("VT_DENEME"), "DNM");
    EXPECT_EQ(GetTableCaption("VE_DNM"), "Denemeler");
    EXPECT_EQ(db().statementCount(), statements);
}

TEST_F(Messages, TheCatalogueFallsBackToEnglishAndReturnsToTurkish) {
    insert("LANGUAGEFILE", {{"ID", 900001}, {"MSGKEY", "MsgKayitBulunamadi"}, {"ENGLISH", "No record"}});
    session().LangId = LangBulgarian;
    SetLanguage();
    EXPECT_EQ(messageText("MsgKayitBulunamadi"), "No record");
    session().LangId = LangTurkish;
    SetLanguage();
    EXPECT_EQ(messageText("MsgKayitBulunamadi"), "Kayıt Bulunamadı");
}

TEST_F(Messages, ComponentsAndMenusAreTranslatedByTheirPlace) {
    struct Marker : Translator {
        int calls = 0;
        QString TranslateByLanguageFile(const QString& text, const TextPlace& place) override {
            ++calls;
            return text + u'@' + place.componentName + QString::number(place.item);
        }
    };
    const Marker& marker = translator.connect<Marker>();
    EXPECT_EQ(TranslateText(" Ad "), " Ad ");
    session().LangId = LangEnglish;
    EXPECT_EQ(TranslateText(" Ad ") + TranslateText(" Ad "), "Ad@Msg-1Ad@Msg-1");
    EXPECT_EQ(marker.calls, 1);

    const auto form = makeForm<Form>();
    auto& choice = form->add<TupImageComboBox>("cb");
    form->layout({Choice{choice, "Durum", {{1, "Açık"}}}, Label{"Sabit"}.named("lbl").tag(UntranslatedTag)});
    for (Component* component : form->Components())
        TranslateComponent(*component);
    EXPECT_EQ(choice.Caption() + choice.Properties.Items()[0].description, "Durum@cb-1Açık@cb0");
    EXPECT_EQ(form->get<TupLabel>("lbl").Caption(), "Sabit");

    auto& source = form->add<PopupMenu>("popSource");
    auto& target = form->add<PopupMenu>("popTarget");
    QString clicked;
    TupQuery reports("SELECT 'A', 'Bir' UNION ALL SELECT 'B', 'İki' ORDER BY 1");
    FillMenuFromQuery(reports, source, [&](MenuItem& item) { clicked = item.Name; });
    CopyMenuItems(target, source, true);
    target.Items().at(0)->Click();
    EXPECT_EQ(clicked, "mi2B");
    EXPECT_EQ(source.Items().at(0)->Name, "mi2B_1");
    translator.disconnect();
}

} // namespace
} // namespace kavrel
