#include "edocuments/providers/provider.h"

#include "core/data/conditions.h"
#include "core/edocuments/provider_filters.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "platform/data/query.h"

#include <QElapsedTimer>

namespace kavrel {
namespace {

using P = tEProvider;

/// An account that names no registration counts as registered this long ago.
constexpr int AssumedRegistrationDays = 360;

struct TextColumn {
    QString P::*member;
    const char* column;
    const char* companyColumn = nullptr; ///< stands in for an account without an address
};

constexpr TextColumn textColumns[] = {
    {&P::Provider, "ENTEGRATORCODE"},
    {&P::CompanyName, "COMPANYNAME"},
    {&P::Corporate, "CORPORATECODE"},
    {&P::UserName, "USERNAME"},
    {&P::TempCode, "TEMPCODE"},
    {&P::wsURL, "WSURL"},
    {&P::IrsWsURL, "DESPATCH_WSURL"},
    {&P::MusWsURL, "GROWER_WSURL"},
    {&P::wsUserURL, "WSUSERURL"},
    {&P::Description, "DESCRIPTION"},
    {&P::Etiket, "ETIKET"},
    {&P::EtiketPK, "ETIKETPK"},
    {&P::SubeKodu, "SUBEKODU"},
    {&P::DataMapperFile, "DATAMAPPER"},
    {&P::TICSICNO, "A_TICSICILINO", "TICSICILNO"},
    {&P::MERSISNO, "A_MERSISNO", "MERSISNO"},
    {&P::A_ContactName, "A_CONTACTNAME", "CONTACTNAME"},
    {&P::A_WEB, "A_WEB", "WEB"},
    {&P::A_Country, "A_COUNTRY", "COUNTRY"},
    {&P::A_City, "A_CITY", "CITY"},
    {&P::A_Address1, "A_ADDRESS1", "ADRESS1"},
    {&P::A_Address2, "A_ADDRESS2", "ADRESS2"},
    {&P::A_Address3, "A_ADDRESS3", "ADRESS3"},
    {&P::A_Town, "A_TOWN", "TOWN"},
    {&P::A_PostCode, "A_POSTCODE", "POSTCODE"},
    {&P::A_PhoneAreaCode, "A_PHONEAREACODE", "PHONEAREACODE"},
    {&P::A_Phone1, "A_PHONE1", "PHONE1"},
    {&P::A_Fax, "A_FAX", "FAX"},
    {&P::A_Email, "A_EMAIL", "EMAIL"},
    {&P::A_TaxOffice, "A_TAXOFFICE", "TAXOFFICE"},
    {&P::S_BranchName, "S_BRANCHNAME"},
    {&P::S_Country, "S_COUNTRY"},
    {&P::S_City, "S_CITY"},
    {&P::S_Address1, "S_ADDRESS1"},
    {&P::S_Address2, "S_ADDRESS2"},
    {&P::S_Address3, "S_ADDRESS3"},
    {&P::S_Town, "S_TOWN"},
    {&P::S_PostCode, "S_POSTCODE"},
    {&P::S_PhoneAreaCode, "S_PHONEAREACODE"},
    {&P::S_Phone1, "S_PHONE1"},
    {&P::S_Fax, "S_FAX"},
    {&P::S_Email, "S_EMAIL"},
    {&P::S_TicSicNo, "S_TICSICILINO"},
};

constexpr std::pair<bool P::*, const char*> flagColumns[] = {
    {&P::IsDefault, "ISDEFAULT"},
    {&P::TempFromReceipt, "TEMPFROMRECEIPT"},
    {&P::SerieFromGroup, "SERIEFROMGROUP"},
    {&P::SerieFromReceiptType, "SERIEFROMRECEIPTTYPE"},
    {&P::TempManual, "TEMPMANUAL"},
    {&P::eDocSendNow, "EDOCSENDNOW"},
    {&P::DocSendToDraft, "DOCSENDTODRAFT"},
    {&P::TestAccount, "TESTACCOUNT"},
    {&P::isOffLine, "OFFLINE"},
};

QString looseKindFilter(TDocumentType kind) {
    if (kind == dteGrowers)
        return providerFilters[kind];
    if (kind == dteArchiveInvoice)
        return " and (charindex('eArsiv',ENTEGRATORCODE) > 0 or charindex('eArşiv',ENTEGRATORCODE) > 0)"
               " and EARSIVREGISTERDATE > 0 ";
    return " and (charindex('eArsiv',ENTEGRATORCODE) < 1 or charindex('eArşiv',ENTEGRATORCODE) < 1)"
           " and (EFATURAREGISTERDATE > 0 or EIRSALIYEREGISTERDATE > 0)";
}

QString accountsOf(int companyId, const QString& condition) {
    return "SELECT * FROM EINVENTEGRATOR WHERE COMPANYID = " + QString::number(companyId) + ' ' + condition;
}

QString companySelect() { return "SELECT * FROM COMPANY WHERE " + CompanyCond(); }

QDateTime registration(const Field& date) { return date.AsFloat() > 0 ? date.AsDateTime() : QDateTime(); }

void assumeRegistration(P& provider) {
    provider.RegisterDate = ServerDate().addDays(-AssumedRegistrationDays).startOfDay();
}

void takeCompanyAddress(P& provider, const DataSet& company) {
    for (const TextColumn& text : textColumns) {
        if (text.companyColumn)
            provider.*text.member = company[text.companyColumn].AsString();
    }
}

void read(P& provider, const DataSet& account, const DataSet& company) {
    provider.Password = LibDecryptString(account["PASSWORD"].AsString());
    for (const TextColumn& text : textColumns)
        provider.*text.member = account[text.column].AsString();
    for (const auto& [member, column] : flagColumns)
        provider.*member = account[column].AsBoolean();
    if (provider.A_Country.isEmpty())
        takeCompanyAddress(provider, company);

    const QString own = account["TCVKN"].AsString(), companyNumber = company["TAXNO"].AsString();
    provider.VKN = companyNumber.isEmpty() || own.isEmpty() ? companyNumber : own;
    provider.TCK = companyNumber.isEmpty() ? own : "";

    provider.UNIID = account["UNIID"].AsInteger();
    provider.CompanyID = account["COMPANYID"].AsInteger();
    provider.ProviderId = std::max(account["PROVIDERID"].AsInteger(), 0);
    provider.ProviderEarsiv = provider.Provider.contains(kindOf(dteArchiveInvoice).word);
    provider.RegisterDate = registration(account["EFATURAREGISTERDATE"]);
    provider.RegisterDateeArsiv = registration(account["EARSIVREGISTERDATE"]);
    provider.RegisterDateeDesPatch = registration(account["EIRSALIYEREGISTERDATE"]);
}

ProviderRef currentProvider;

} // namespace

tEProvider::tEProvider(const QString& name, const QString& serviceUrl, const QString& userListUrl)
    : Provider(name), wsURL(serviceUrl), wsUserURL(userListUrl) {
    QElapsedTimer clock;
    clock.start();
    CallerID = QString::number(clock.msecsSinceReference(), 16).toUpper().rightJustified(4, '0');
}

ProviderRef tProviderList::Get(int index) const { return index >= 0 && index < Count() ? providers[index] : nullptr; }

void tProviderList::setItem(int index, ProviderRef provider) {
    if (Get(index))
        providers[index] = std::move(provider);
}

int tProviderList::Add(ProviderRef provider) {
    providers.push_back(std::move(provider));
    return Count() - 1;
}

ProviderRef tProviderList::New(const QString& name) { return Get(Add(std::make_shared<tEProvider>(name))); }

bool tProviderList::Delete(int index) {
    if (!Get(index))
        return false;
    providers.erase(providers.begin() + index);
    return true;
}

ProviderRef tProviderList::GetByID(int id) const {
    const auto found = std::ranges::find(providers, id, &tEProvider::UNIID);
    if (found == providers.end())
        return nullptr;
    ReloadProvider(**found);
    return *found;
}

ProviderRef tProviderList::GetDefaultProvider(TDocumentType kind) const {
    ProviderRef first;
    for (const ProviderRef& provider : providers) {
        if (provider->CompanyID != thisCompanyID ||
            (kind != dteInvoice && !provider->Provider.contains(kindOf(kind).word)))
            continue;
        if (provider->IsDefault)
            return provider;
        if (!first)
            first = provider;
    }
    return first;
}

void tProviderList::AddProviderFromDB(const QString& select) {
    const TupQuery company(companySelect());
    TupQuery accounts(select);
    Clear();
    try {
        for (DataSet& account : accounts) {
            const auto provider = std::make_shared<tEProvider>();
            read(*provider, account, company);
            if (!provider->RegisterDate.isValid() && !provider->RegisterDateeDesPatch.isValid())
                assumeRegistration(*provider);
            Add(provider);
        }
    } catch (const Error& error) {
        MsgUyar("Fatura Dağıtım Modülleri oluşturulurken Hata Oluştu:\n" + error.message());
    }
}

void tProviderList::AddProviderFromDB(int companyId, TDocumentType kind) {
    thisCompanyID = companyId;
    ProviderListFilter = CompanyCond() + ' ' + providerFilters[kind];
    AddProviderFromDB(accountsOf(companyId, providerFilters[kind]) + " ORDER BY UNIID");
}

void tProviderList::AddProviderFromDB2(int companyId, TDocumentType kind, const QString& extraCondition) {
    thisCompanyID = companyId;
    ProviderListFilter = ReGenerateGlbMsg(kind, extraCondition);
    AddProviderFromDB(accountsOf(companyId, looseKindFilter(kind) + extraCondition));
}

QString tProviderList::ReGenerateGlbMsg(TDocumentType kind, const QString& extraCondition) {
    return CompanyCond() + ' ' + looseKindFilter(kind) + extraCondition;
}

tProviderList& ProviderList() {
    static tProviderList list;
    return list;
}

ProviderRef CurrentProvider() { return currentProvider; }

void SetCurrentProvider(ProviderRef provider) {
    if (provider)
        currentProvider = std::move(provider);
}

void ReloadProvider(tEProvider& provider) {
    const TupQuery account("SELECT * FROM EINVENTEGRATOR WHERE UNIID = :ID", provider.UNIID);
    if (account.IsEmpty())
        return;
    read(provider, account, TupQuery(companySelect()));
    if (!provider.RegisterDate.isValid())
        assumeRegistration(provider);
}

QString GetProviderCodeFilter(TDocumentType kind) {
    const QString notArchive = " and charindex('eArsiv',ENTEGRATORCODE)<1 ";
    if (kind == dteInvoice)
        return notArchive;
    return (kind == dteDespatch ? notArchive : "") + " and charindex('" + kindOf(kind).word + "',ENTEGRATORCODE)>0 ";
}

ProviderRef GetDefaultEProvider(TDocumentType kind) {
    ProviderList().AddProviderFromDB(session().CompanyId, kind);
    return ProviderList().GetDefaultProvider(kind);
}

tEProvider companyAsSender() {
    const TupQuery company(companySelect());
    tEProvider sender;
    takeCompanyAddress(sender, company);
    sender.CompanyName = company["COMPANYNAME"].AsString();
    sender.VKN = company["TAXNO"].AsString();
    sender.TCK = company["TCKIMLIKNO"].AsString();
    return sender;
}

} // namespace kavrel
