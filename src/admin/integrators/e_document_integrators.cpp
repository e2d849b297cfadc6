#include "admin/integrators/integrator_form.h"
#include "admin/integrators/view_templates.h"
#include "core/session/session.h"

#include <QElapsedTimer>

namespace kavrel {
namespace {

const ChoiceItems integrators{
    {"DTP", "DTP - Digital Planet"},
    {"DTP_eArsiv", "DTP - Digital Planet eArşiv"},
    {"DTP_eMustahsil", "DTP - Digital Planet eMüstahsil"},
    {"DTP_eIrsaliye", "DTP - Digital Planet eİrsaliye"},
    {"EDM", "EDM - EDM Bilişim"},
    {"EDM_eArsiv", "EDM - EDM Bilişim eArşiv"},
    {"EDM_eMustahsil", "EDM - EDM Bilişim eMüstahsil"},
    {"EDM_eIrsaliye", "EDM - EDM Bilişim eİrsaliye"},
    {"EFB", "EFB - eFinans"},
    {"EFB_eArsiv", "EFB - eFinans eArşiv"},
    {"FIT_eArsiv", "FIT - Fitcons eArşiv"},
    {"FIT", "FIT - Fitcons eFatura"},
    {"ING_eArsiv", "ING - Fitcons eArşiv"},
    {"ING", "ING - ingBank"},
    {"PARK", "PARK - Park Entegrasyon"},
    {"PARK_eArsiv", "PARK - Park eArşiv"},
    {"PARK_eIrsaliye", "PARK - Park eİrsaliye"},
};

/// What an account sends, by the end of its code.
struct Kind {
    QString suffix;
    QString name, offlineName;
    QString dateField, dateCaption;
    QStringList templateFields;
    QColor color;
};

// clang-format off
const Kind kinds[] = {
    {"",            "e-Fatura",    "e-Fatura",       "EFATURAREGISTERDATE",    "Kayıt Tarihi",            {"EINVXSLTFILE", "EINVEXPXSLTFILE"},  "#e8f1fb"},
    {"_eArsiv",     "e-Arşiv",     "e-Arsiv Fatura", "EARSIVREGISTERDATE",     "eArşiv Tarihi",           {"EARCHXSLTFILE", "EINVEXPXSLTFILE"}, "#e9f7ec"},
    {"_eIrsaliye",  "e-İrsaliye",  "e-Irsaliye",     "EIRSALIYEREGISTERDATE",  "e-İrsaliye Kayıt Tarihi", {"EDESXSLTFILE"},                     "#fdf3e1"},
    {"_eMustahsil", "e-Müstahsil", "e-Müstahsil",    "EMUSTAHSILREGISTERDATE", "eMüstahsil Tarihi",       {},                                   "#f3ecfa"},
};

struct TemplateList {
    QString field, caption, type, standardFile;
};
const TemplateList templateLists[] = {
    {"EINVXSLTFILE",    "e-Fatura xslt Dosyası",   "e-Invoice",         "Fatura.gorsel.xslt"},
    {"EARCHXSLTFILE",   "e-Arşiv xslt Dosyası",    "e-Archive Invoice", "Fatura.gorsel.earsiv.xslt"},
    {"EINVEXPXSLTFILE", "e-İhracat xslt Dosyası",  "e-Invoice Export",  "Fatura.gorsel.export.xslt"},
    {"EDESXSLTFILE",    "e-İrsaliye xslt Dosyası", "e-Despatch",        "Irsaliye.gorsel.xslt"},
};

/// The account's columns, and the company's that they start from.
const std::pair<QString, QString> companyColumns[] = {
    {"COMPANYNAME", "COMPANYNAME"}, {"TCVKN", "TAXNO"},             {"A_CONTACTNAME", "CONTACTNAME"},
    {"A_WEB", "WEB"},               {"A_COUNTRY", "COUNTRY"},       {"A_CITY", "CITY"},
    {"A_ADDRESS1", "ADRESS1"},      {"A_ADDRESS2", "ADRESS2"},      {"A_ADDRESS3", "ADRESS3"},
    {"A_TOWN", "TOWN"},             {"A_POSTCODE", "POSTCODE"},     {"A_PHONEAREACODE", "PHONEAREACODE"},
    {"A_PHONE1", "PHONE1"},         {"A_FAX", "FAX"},               {"A_EMAIL", "EMAIL"},
    {"A_TAXOFFICE", "TAXOFFICE"},   {"A_TICSICILINO", "TICSICILNO"}, {"A_MERSISNO", "MERSISNO"},
};
// clang-format on

/// Where the series comes from; at most one is ticked.
const std::pair<QString, QString> seriesOptions[] = {
    {"TEMPMANUAL", "Manual Gönderim"},
    {"TEMPFROMRECEIPT", "FişNo'dan Template Oluştur"},
    {"SERIEFROMGROUP", "Evrak Türü Belge Seri No'dan Oluştur"},
    {"SERIEFROMRECEIPTTYPE", "Evrak Türünden Seri Oluştur"},
};

const Kind& kindOf(const QString& code) {
    const auto found = std::ranges::find_if(kinds, [&](const Kind& kind) {
        return !kind.suffix.isEmpty() && code.endsWith(kind.suffix, Qt::CaseInsensitive);
    });
    return found == std::end(kinds) ? kinds[0] : *found;
}

Item address(const QString& prefix, std::initializer_list<Item> others) {
    return Columns{
        Fields{Edit{prefix + "ADDRESS1", "Adres 1"}, Edit{prefix + "ADDRESS2", "Adres 2"},
               Edit{prefix + "ADDRESS3", "Adres 3"}, Edit{prefix + "TOWN", "İlçe"}, Edit{prefix + "CITY", "Şehir"},
               Edit{prefix + "COUNTRY", "Ülke"}},
        Fields{Edit{prefix + "POSTCODE", "Posta Kodu"},
               Inline{Edit{prefix + "PHONEAREACODE", "Telefon"}.width(5), Edit{prefix + "PHONE1"}},
               Edit{prefix + "FAX", "Faks"}, Edit{prefix + "EMAIL", "E-Posta"},
               Edit{prefix + "TICSICILINO", "Ticaret Sicil No"}},
        Fields(others),
    };
}

void colourByKind(GridCell& cell) {
    const QColor& color = kindOf(cell["ENTEGRATORCODE"].toString()).color;
    cell.bold = cell["ISDEFAULT"].toBool();
    if (!cell.selected)
        cell.background = cell.bold ? color.darker(108) : color;
}

/// The accounts through which e-invoices and the other e-documents are sent.
class TfrmeDocumentEntegrator final : public IntegratorForm {
    TupImage& imgOnizleme = add<TupImage>("imgOnizleme");
    TupLabel &lblDosya = add<TupLabel>("lblDosya"), &lblProviderId = add<TupLabel>("lblProviderId");
    QList<ViewTemplate> templates;

    void define() override {
        Caption = "e-Belge Entegratör Tanımları";
        Icon = "send";
        accounts("EINVENTEGRATOR", {Column{"COMPANYID", "Şirket"}.choice(),
                                    Column{"ENTEGRATORCODE", "Entegratör Kodu"}.choice(integrators).width(30),
                                    Column{"DESCRIPTION", "Açıklama"}.width(24),
                                    {"CORPORATECODE", "Şirket Kodu"},
                                    {"USERNAME", "Kullanıcı Kodu"},
                                    {"TEMPCODE", "Template"},
                                    {"ISDEFAULT", "Varsayılan"},
                                    {"TESTACCOUNT", "Demo Hesap"}});
        viewOf(qryEntegrator)->OnCustomDrawCell += colourByKind;
        pmIslemler.item("acKopyalaYapistir", "Bu Satırı Çoğalt", [this] { duplicate(); }).icon("copy");

        pcDetay.append({
            Page{"Genel", Columns{accountFields(), sendingOptions()}},
            Page{"Web Servis", Edit{"WSURL", "Web Servis URL"}, Edit{"WSUSERURL", "Web Servis Kullanıcı URL"},
                 Edit{"DESPATCH_WSURL", "İrsaliye Web Servis URL"}, Edit{"GROWER_WSURL", "Müstahsil Web Servis URL"},
                 Edit{"ETIKET", "EtiketGB"}, Edit{"ETIKETPK", "EtiketPK"}, Edit{"DATAMAPPER", "Alan Eşleme Dosyası"}},
            Page{"Adres", address("A_", {Edit{"A_CONTACTNAME", "İlgili"}, Edit{"A_WEB", "Web Adresi"},
                                         Edit{"A_TAXOFFICE", "Vergi Dairesi"}, Edit{"A_MERSISNO", "Mersis No"}})},
            Page{"Şube Adres", address("S_", {Edit{"S_BRANCHNAME", "Şube Adı"}, Edit{"SUBEKODU", "Şube Kodu"}})},
            Page{"Görsel", Columns{templateChoices(), Picture{imgOnizleme}.readOnly().height(9)}}.named("tsGorsel"),
        });

        qryEntegrator.OnNewRecord += [this] {
            for (const TemplateList& list : templateLists)
                qryEntegrator[list.field] = list.standardFile;
        };
        qryEntegrator["COMPANYID"].OnChange += [this] { takeCompanyData(); };
        qryEntegrator["ENTEGRATORCODE"].OnChange += [this] { suggestMappingFile(); };
        qryEntegrator.OnFieldChange += [this] { showRow(); };
        qryEntegrator.AfterPost += [this] { keepOneDefault(); };
    }

    Item accountFields() {
        return Fields{Choice{"ENTEGRATORCODE", "Entegratör Kodu", integrators}.required(),
                      Choice{"COMPANYID", "Şirket", companies},
                      Edit{"COMPANYNAME", "Şirket Ünvanı"},
                      Inline{Edit{"TCVKN", "VKN / TCKN"}, Edit{"CORPORATECODE", "Şirket Kodu"}},
                      Edit{"USERNAME", "Kullanıcı Kodu"},
                      secret("PASSWORD", "Şifre"),
                      Edit{"DESCRIPTION", "Açıklama"},
                      Inline{Check{"ISDEFAULT", "Varsayılan"}, Check{"TESTACCOUNT", "Demo Hesap"}, Stretch{},
                             Label{lblProviderId}.style(TextStyle::Muted)}};
    }

    Item sendingOptions() {
        Fields series;
        for (const auto& [field, caption] : seriesOptions)
            series.add(Check{field, caption}.onChange([this, ticked = field] { keepOneSeriesOption(ticked); }));

        Fields dates, sending;
        for (const Kind& kind : kinds)
            dates.add(DateEdit{kind.dateField, kind.dateCaption});
        sending.add(Check{"OFFLINE"})
            .add(Check{"AUTOSEND", "Otomatik Gönderim"})
            .add(Check{"EDOCSENDNOW", "e-Belge Kesildiğinde Gönderilsin"})
            .add(Check{"DOCSENDTODRAFT", "Kesilen Fatura(ları) Taslaklara Gönder"});
        return Rows{Columns{Fields{Edit{"TEMPCODE", "Template"}}, dates}, Columns{series, sending}};
    }

    Item templateChoices() {
        for (const QString folder : {"eFatura", "eIrsaliye"})
            templates += findViewTemplates(session().ServerPrgPath + folder + "/XMLTemp/");
        Fields choices;
        for (const TemplateList& list : templateLists) {
            ChoiceItems items;
            for (const ViewTemplate& file : templates) {
                if (file.type == list.type)
                    items.push_back({file.fileName, file.theme});
            }
            if (std::ranges::count(items, Value(list.standardFile), &ChoiceItem::value) == 0)
                items.push_back({list.standardFile, "Standart"});
            choices.add(Choice{list.field, list.caption, items}.with([this](CustomEdit& edit) {
                const auto show = [this, &edit] { preview(edit.EditValue().toString()); };
                edit.OnEnter += show;
                edit.Properties.OnEditValueChanged += show;
            }));
        }
        return choices.add(Label{lblDosya}.style(TextStyle::Muted));
    }

    void preview(const QString& fileName) {
        const auto file = std::ranges::find(templates, fileName, &ViewTemplate::fileName);
        const bool exists = file != templates.end();
        imgOnizleme.setEditValue(exists ? file->preview : QByteArray());
        lblDosya.Caption = exists && file->preview.isEmpty() ? "İlgili Dosya Adı : " + fileName : QString();
    }

    QString code() { return qryEntegrator["ENTEGRATORCODE"].AsString(); }
    Control& editOf(const QString& field) { return get<Control>("edt" + field); }

    void showRow() override {
        const Kind& kind = kindOf(code());
        for (const Kind& each : kinds)
            editOf(each.dateField).Visible = &each == &kind;
        for (const TemplateList& list : templateLists)
            editOf(list.field).Visible = kind.templateFields.contains(list.field);
        get<TabSheet>("tsGorsel").TabVisible = !kind.templateFields.isEmpty();

        editOf("OFFLINE").Caption = kind.offlineName + " için Offline UUID Oluştur.";
        editOf("AUTOSEND").Caption = kind.name + " Otomatik Gönderim";
        editOf("EDOCSENDNOW").Visible = kind.suffix.isEmpty();
        editOf("DOCSENDTODRAFT").Visible = code() == "PARK" || code() == "EDM";
        editOf("ISDEFAULT").Bold = qryEntegrator["ISDEFAULT"].AsBoolean();

        const bool isTest = qryEntegrator["TESTACCOUNT"].AsBoolean();
        editOf("TESTACCOUNT").Caption = isTest ? "Firmanın Test Hesabıdır." : "Firmanın Gerçek Hesabıdır.";
        editOf("TESTACCOUNT").FontColor = QColor(isTest ? Qt::darkRed : Qt::darkGreen);
        lblProviderId.Caption =
            QString("$%1").arg(qryEntegrator["PROVIDERID"].AsInteger(), 8, 16, QChar(u'0')).toUpper();
    }

    void takeCompanyData() {
        TupQuery company("SELECT * FROM COMPANY WHERE COMPANYID = :ID", qryEntegrator["COMPANYID"].value());
        if (company.IsEmpty())
            return;
        for (const auto& [own, companys] : companyColumns)
            qryEntegrator[own] = company[companys].AsString().left(qryEntegrator[own].Size);
    }

    void suggestMappingFile() {
        qryEntegrator["DATAMAPPER"] = code() + "-DataMapper.xml";
        if (!kindOf(code()).suffix.isEmpty() && qryEntegrator["AUTOSEND"].IsNull())
            qryEntegrator["AUTOSEND"] = true;
    }

    void keepOneSeriesOption(const QString& ticked) {
        for (const auto& option : seriesOptions) {
            if (option.first != ticked && qryEntegrator[ticked].AsBoolean())
                qryEntegrator[option.first] = false;
        }
    }

    void qryEntegratorBeforePost() override {
        IntegratorForm::qryEntegratorBeforePost();
        if (qryEntegrator["DATAMAPPER"].AsString().trimmed().isEmpty())
            suggestMappingFile();
        if (qryEntegrator["PROVIDERID"].AsInteger() <= 0) {
            QElapsedTimer sinceBoot;
            sinceBoot.start();
            qryEntegrator["PROVIDERID"] = sinceBoot.msecsSinceReference() % std::numeric_limits<int>::max() + 1;
        }
    }

    void keepOneDefault() {
        if (!qryEntegrator["ISDEFAULT"].AsBoolean())
            return;
        const QString& suffix = kindOf(code()).suffix;
        db().execute(
            "UPDATE EINVENTEGRATOR SET ISDEFAULT = 0 WHERE COMPANYID = :CI AND UNIID <> :ID AND ENTEGRATORCODE " +
                QString(suffix.isEmpty() ? "NOT LIKE" : "LIKE") + " :KIND",
            qryEntegrator["COMPANYID"].value(), qryEntegrator["UNIID"].value(), "%[_]" + suffix.mid(1) + u'%');
        qryEntegrator.Refresh();
    }

    void duplicate() {
        qryEntegrator.CheckBrowseMode();
        if (qryEntegrator.IsEmpty())
            return;
        const Values original = qryEntegrator.snapshot();
        qryEntegrator.Append();
        qryEntegrator.restore(original);
        qryEntegrator["ISDEFAULT"] = false;
        qryEntegrator["PROVIDERID"] = 0;
        BTNKaydetClick();
    }
};

const RegisterForm<TfrmeDocumentEntegrator> registration{"TfrmeDocumentEntegrator"};

} // namespace
} // namespace kavrel
