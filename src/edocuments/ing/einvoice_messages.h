#pragma once
// FIT's client e-invoice service, through which ING's platform works. A request is the body's element, named as its
// record, and the reply the element named as its reply; both and every element inside them are in the service's
// namespace. Each SOAP action is the operation's name alone.

#include "edocuments/soap/members.h"

namespace kavrel::fit {

template <class T>
using Opt = std::optional<T>;
template <class T>
using List = soap::Repeated<T>;
/// A decimal number as the service wrote it, a point or a comma before its fractions.
using Decimal = QString;

/// A fault's detail.
struct ProcessingFault {
    SOAP_RECORD(ProcessingFault, (int)(Code), (QString)(Message_))
};

// The records of an invoice as the service lists it

struct IDType {
    SOAP_ATTRIBUTES(schemeID)
    SOAP_RECORD(IDType, (QString)(Text), (Opt<QString>)(schemeID))
};

struct AmountType {
    SOAP_ATTRIBUTES(currencyID)
    SOAP_RECORD(AmountType, (Decimal)(Text), (QString)(currencyID))
};

struct MeasureType {
    SOAP_ATTRIBUTES(unitCode)
    SOAP_RECORD(MeasureType, (Decimal)(Text), (QString)(unitCode))
};

/// Also travels as `InvoicedQuantity`.
struct QuantityType {
    SOAP_ATTRIBUTES(unitCode)
    SOAP_RECORD(QuantityType, (Decimal)(Text), (QString)(unitCode))
};

struct PartyIdentification {
    SOAP_RECORD(PartyIdentification, (IDType)(ID))
};
/// The second class of the same shape and name, where the tree uses it.
using PartyIdentification2 = PartyIdentification;

struct PostalAddressType {
    SOAP_RECORD(PostalAddressType, (Opt<QString>)(ID, Room, StreetName, BuildingName, BuildingNumber),
                (QString)(CitySubdivisionName, CityName), (Opt<QString>)(PostalZone, Region, CountryCode),
                (QString)(Country))
};

struct TaxSchemeType {
    SOAP_RECORD(TaxSchemeType, (Opt<QString>)(Name_, TaxTypeCode))
};

struct OtherCommunication {
    SOAP_RECORD(OtherCommunication, (QString)(ChannelCode), (Opt<QString>)(Channel), (QString)(Value))
};
struct OtherCommunication2 {
    SOAP_RECORD_AS(OtherCommunication2, OtherCommunication, (QString)(ChannelCode), (Opt<QString>)(Channel),
                   (QString)(Value))
};

struct Contact {
    SOAP_RECORD(Contact, (Opt<QString>)(Telephone, Telefax, ElectronicMail),
                (List<fit::OtherCommunication>)(OtherCommunication))
};
struct Contact2 {
    SOAP_RECORD_AS(Contact2, Contact, (Opt<QString>)(Telephone, Telefax, ElectronicMail),
                   (List<OtherCommunication2>)(OtherCommunication))
};

struct Person {
    SOAP_RECORD(Person, (QString)(FirstName, FamilyName), (Opt<QString>)(Title, MiddleName, NameSuffix))
};
struct Person2 {
    SOAP_RECORD_AS(Person2, Person, (QString)(FirstName, FamilyName), (Opt<QString>)(Title, MiddleName, NameSuffix))
};

struct AgentParty {
    SOAP_RECORD(AgentParty, (Opt<QString>)(WebsiteURI), (List<fit::PartyIdentification>)(PartyIdentification),
                (Opt<QString>)(PartyName), (PostalAddressType)(PostalAddress), (Opt<TaxSchemeType>)(TaxScheme),
                (Opt<Contact2>)(Contact), (Opt<Person2>)(Person))
};

struct PartyType {
    SOAP_RECORD(PartyType, (Opt<QString>)(Identifier, WebsiteURI), (List<PartyIdentification2>)(PartyIdentification),
                (Opt<QString>)(PartyName), (PostalAddressType)(PostalAddress), (Opt<TaxSchemeType>)(TaxScheme),
                (Opt<fit::Contact>)(Contact), (Opt<fit::Person>)(Person), (Opt<fit::AgentParty>)(AgentParty))
};

struct InvoicePeriod {
    SOAP_RECORD(InvoicePeriod, (Opt<QDate>)(StartDate, EndDate), (Opt<MeasureType>)(DurationMeasure),
                (Opt<QString>)(Description))
};

struct ExternalReference {
    SOAP_RECORD(ExternalReference, (QString)(URI))
};

struct EmbeddedDocumentBinaryObjectType {
    SOAP_ATTRIBUTES(format, mimeCode, encodingCode, characterSetCode, uri, filename)
    SOAP_RECORD(EmbeddedDocumentBinaryObjectType, (QByteArray)(Text), (Opt<QString>)(format), (QString)(mimeCode),
                (Opt<QString>)(encodingCode, characterSetCode, uri, filename))
};

struct Attachment {
    SOAP_RECORD(Attachment, (Opt<fit::ExternalReference>)(ExternalReference),
                (Opt<EmbeddedDocumentBinaryObjectType>)(EmbeddedDocumentBinaryObject))
};

struct DocumentReferenceType {
    SOAP_RECORD(DocumentReferenceType, (QString)(ID), (QDate)(IssueDate),
                (Opt<QString>)(DocumentTypeCode, DocumentType), (Opt<fit::Attachment>)(Attachment))
};

struct OrderReference {
    SOAP_RECORD(OrderReference, (QString)(ID), (QDate)(IssueDate), (Opt<DocumentReferenceType>)(DocumentReference))
};

struct PayeeFinancialAccount {
    SOAP_RECORD(PayeeFinancialAccount, (QString)(ID), (Opt<QString>)(CurrencyCode, PaymentNote))
};

struct PaymentMeans {
    SOAP_RECORD(PaymentMeans, (QString)(PaymentMeansCode), (Opt<QDate>)(PaymentDueDate),
                (Opt<QString>)(PaymentChannelCode, InstructionNote),
                (Opt<fit::PayeeFinancialAccount>)(PayeeFinancialAccount))
};

struct PaymentTerms {
    SOAP_RECORD(PaymentTerms, (Opt<QString>)(Note), (Opt<Decimal>)(PenaltySurchargePercent), (Opt<AmountType>)(Amount))
};

struct AllowanceChargeType {
    SOAP_RECORD(AllowanceChargeType, (bool)(ChargeIndicator), (Opt<QString>)(AllowanceChargeReason),
                (Opt<Decimal>)(MultiplierFactorNumeric), (AmountType)(Amount), (Opt<AmountType>)(BaseAmount))
};

struct ExchangeRateType {
    SOAP_RECORD(ExchangeRateType, (QString)(SourceCurrencyCode, TargetCurrencyCode), (Decimal)(CalculationRate),
                (Opt<QDate>)(Date))
};

struct TaxCategory {
    SOAP_RECORD(TaxCategory, (Opt<QString>)(TaxExemptionReason), (TaxSchemeType)(TaxScheme))
};

struct TaxSubTotal {
    SOAP_RECORD(TaxSubTotal, (Opt<AmountType>)(TaxableAmount), (AmountType)(TaxAmount),
                (Opt<Decimal>)(CalculationSequenceNumeric), (Opt<AmountType>)(TransactionCurrencyTaxAmount),
                (Opt<Decimal>)(Percent), (Opt<MeasureType>)(BaseUnitMeasure), (Opt<AmountType>)(PerUnitAmount),
                (fit::TaxCategory)(TaxCategory))
};

struct TaxTotalType {
    SOAP_RECORD(TaxTotalType, (AmountType)(TaxAmount), (List<fit::TaxSubTotal>)(TaxSubTotal))
};

struct LegalMonetaryTotal {
    SOAP_RECORD(LegalMonetaryTotal, (AmountType)(LineExtensionAmount, TaxExclusiveAmount, TaxInclusiveAmount),
                (Opt<AmountType>)(AllowanceTotalAmount, ChargeTotalAmount, PayableRoundingAmount),
                (AmountType)(PayableAmount))
};

struct Item {
    SOAP_RECORD(Item, (Opt<QString>)(Description), (QString)(Name_), (Opt<QString>)(BrandName, ModelName),
                (Opt<IDType>)(BuyersItemIdentification, SellersItemIdentification, ManufacturersItemIdentification),
                (Opt<QString>)(CommodityClassificationCode))
};

struct Price {
    SOAP_RECORD(Price, (AmountType)(PriceAmount))
};

struct InvoiceLine {
    SOAP_RECORD(InvoiceLine, (QString)(ID), (Opt<QString>)(Note), (QuantityType)(InvoicedQuantity),
                (AmountType)(LineExtensionAmount), (Opt<AllowanceChargeType>)(AllowanceCharge),
                (Opt<TaxTotalType>)(TaxTotal), (fit::Item)(Item), (fit::Price)(Price))
};

struct Extensions {
    SOAP_RECORD(Extensions, (Opt<QString>)(CustInvID, CustInvType), (Opt<bool>)(IsOnBehalf),
                (Opt<QString>)(Source, SystemID, Agent), (List<QString>)(Other))
};

struct Status {
    SOAP_RECORD(Status, (QString)(StatusCode, StatusDescription), (QDateTime)(StatusDate), (Opt<QString>)(ARType),
                (QDateTime)(InsertDateTime))
};

/// An invoice as the service lists it; in a list it travels as `Invoice`.
struct InvoiceType {
    SOAP_RECORD_AS(
        InvoiceType, Invoice, (Opt<QString>)(UUID, EnvUUID, ID), (QString)(ProfileID), (bool)(CopyIndicator),
        (QDate)(IssueDate),
        /// As the service wrote it.
        (Opt<QString>)(IssueTime), (QString)(InvoiceTypeCode), (List<QString>)(Note), (QString)(DocumentCurrencyCode),
        (Opt<QString>)(TaxCurrencyCode, PricingCurrencyCode, PaymentCurrencyCode, PaymentAlternativeCurrencyCode),
        (Decimal)(LineCountNumeric), (Opt<fit::InvoicePeriod>)(InvoicePeriod),
        (Opt<fit::OrderReference>)(OrderReference),
        (List<DocumentReferenceType>)(DespatchDocumentReference, ReceiptDocumentReference, AdditionalDocumentReference),
        (PartyType)(AccountingSupplierParty, AccountingCustomerParty), (List<fit::PaymentMeans>)(PaymentMeans),
        (Opt<fit::PaymentTerms>)(PaymentTerms), (Opt<AllowanceChargeType>)(AllowanceCharge),
        (Opt<ExchangeRateType>)(TaxExchangeRate, PricingExchangeRate, PaymentExchangeRate,
                                PaymentAlternativeExchangeRate),
        (List<TaxTotalType>)(TaxTotal), (fit::LegalMonetaryTotal)(LegalMonetaryTotal),
        (List<fit::InvoiceLine>)(InvoiceLine), (Opt<fit::Extensions>)(Extensions), (Opt<fit::Status>)(Status))
};

// The replies

struct SendUBLResponseType {
    SOAP_RECORD(SendUBLResponseType, (QString)(EnvUUID, UUID, ID), (Opt<QString>)(CustInvID))
};
/// A list of what was taken, one `Response` each.
struct sendUBLResponse {
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(sendUBLResponse, (List<SendUBLResponseType>)(Response))
};

struct getEnvelopeStatusResponseType {
    SOAP_RECORD(getEnvelopeStatusResponseType, (QString)(UUID), (QDate)(IssueDate),
                (Opt<QString>)(DocumentTypeCode, DocumentType, ResponseCode, Description), (Opt<QByteArray>)(DocData))
};
struct getEnvelopeStatusResponse {
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(getEnvelopeStatusResponse, (List<getEnvelopeStatusResponseType>)(Response))
};

struct getInvoiceViewResponse {
    SOAP_RECORD(getInvoiceViewResponse, (QByteArray)(DocData))
};

struct UserType {
    SOAP_RECORD(UserType, (QString)(Identifier, Alias, Title, Type_), (QDateTime)(RegisterTime, FirstCreationTime))
};
struct getUserListResponse {
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(getUserListResponse, (List<UserType>)(User))
};

/// The invoices in one `InvoiceList` element, one `Invoice` each.
struct InvoiceListType {
    SOAP_RECORD(InvoiceListType, (List<InvoiceType>)(Invoice))
};
struct getInvoiceListResponse {
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(getInvoiceListResponse, (InvoiceListType)(InvoiceList), (QDateTime)(LastDate), (qint64)(Pending))
};

struct sendARResponse {
    SOAP_RECORD(sendARResponse, (QString)(EnvUUID))
};

// The requests

struct sendUBLRequest {
    using Reply = sendUBLResponse;
    SOAP_ACTION("sendUBL")
    SOAP_RECORD(sendUBLRequest, (QString)(VKN_TCKN), (Opt<QString>)(SenderIdentifier, ReceiverIdentifier),
                (QString)(DocType), (List<QString>)(Parameters), (QByteArray)(DocData))
};

struct getEnvelopeStatusRequest {
    using Reply = getEnvelopeStatusResponse;
    SOAP_ACTION("getEnvelopeStatus")
    SOAP_RECORD(getEnvelopeStatusRequest, (QString)(Identifier, VKN_TCKN), (List<QString>)(UUID, Parameters))
};

struct getInvoiceViewRequest {
    using Reply = getInvoiceViewResponse;
    SOAP_ACTION("getInvoiceView")
    SOAP_RECORD(getInvoiceViewRequest, (QString)(UUID, CustInvID, Identifier, VKN_TCKN, Type_, DocType))
};

struct getUserListRequest {
    using Reply = getUserListResponse;
    SOAP_ACTION("getUserList")
    SOAP_RECORD(getUserListRequest, (QString)(Identifier, VKN_TCKN, Role), (Opt<QDateTime>)(RegisteredAfter),
                (Opt<QString>)(Filter_VKN_TCKN))
};

struct getInvoiceListRequest {
    using Reply = getInvoiceListResponse;
    SOAP_ACTION("getInvoiceList")
    SOAP_RECORD(getInvoiceListRequest, (QString)(Identifier, VKN_TCKN), (Opt<QString>)(UUID, Status, ARType),
                (Opt<QDateTime>)(FromDate, ToDate), (Opt<bool>)(MetadataOnly))
};

struct sendARRequest {
    using Reply = sendARResponse;
    SOAP_ACTION("sendAR")
    SOAP_RECORD(sendARRequest, (QString)(UUID, Identifier, VKN_TCKN, AR), (List<QString>)(Note))
};

// The service's other operations, which Kavrel does not call, with the members that their descriptions give.

struct getUBLResponse {
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(getUBLResponse, (List<QByteArray>)(DocData))
};

struct getUBLRequest {
    using Reply = getUBLResponse;
    SOAP_ACTION("getUBL")
    SOAP_RECORD(getUBLRequest, (QString)(Identifier, VKN_TCKN), (List<QString>)(UUID), (QString)(DocType, Type_),
                (List<QString>)(Parameters))
};

struct storeUBLResponse {
    SOAP_RECORD(storeUBLResponse, (QDateTime)(InsertDateTime))
};

struct storeUBLRequest {
    using Reply = storeUBLResponse;
    SOAP_ACTION("storeUBL")
    SOAP_RECORD(storeUBLRequest, (QString)(Identifier, VKN_TCKN, Type_), (QByteArray)(DocData))
};

} // namespace kavrel::fit
