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
    int Code = 0;
    QString Message_;
    SOAP_RECORD(ProcessingFault, Code, Message_)
};

// The records of an invoice as the service lists it

struct IDType {
    QString Text;
    Opt<QString> schemeID;
    SOAP_ATTRIBUTES(schemeID)
    SOAP_RECORD(IDType, Text, schemeID)
};

struct AmountType {
    Decimal Text;
    QString currencyID;
    SOAP_ATTRIBUTES(currencyID)
    SOAP_RECORD(AmountType, Text, currencyID)
};

struct MeasureType {
    Decimal Text;
    QString unitCode;
    SOAP_ATTRIBUTES(unitCode)
    SOAP_RECORD(MeasureType, Text, unitCode)
};

/// Also travels as `InvoicedQuantity`.
struct QuantityType {
    Decimal Text;
    QString unitCode;
    SOAP_ATTRIBUTES(unitCode)
    SOAP_RECORD(QuantityType, Text, unitCode)
};

struct PartyIdentification {
    IDType ID;
    SOAP_RECORD(PartyIdentification, ID)
};
/// Of the same shape as `PartyIdentification`, where the tree uses the second class.
struct PartyIdentification2 {
    IDType ID;
    SOAP_RECORD_AS(PartyIdentification2, PartyIdentification, ID)
};

struct PostalAddressType {
    Opt<QString> ID, Room, StreetName, BuildingName, BuildingNumber;
    QString CitySubdivisionName, CityName;
    Opt<QString> PostalZone, Region, CountryCode;
    QString Country;
    SOAP_RECORD(PostalAddressType, ID, Room, StreetName, BuildingName, BuildingNumber, CitySubdivisionName, CityName,
                PostalZone, Region, CountryCode, Country)
};

struct TaxSchemeType {
    Opt<QString> Name_, TaxTypeCode;
    SOAP_RECORD(TaxSchemeType, Name_, TaxTypeCode)
};

struct OtherCommunication {
    QString ChannelCode;
    Opt<QString> Channel;
    QString Value;
    SOAP_RECORD(OtherCommunication, ChannelCode, Channel, Value)
};
struct OtherCommunication2 {
    QString ChannelCode;
    Opt<QString> Channel;
    QString Value;
    SOAP_RECORD_AS(OtherCommunication2, OtherCommunication, ChannelCode, Channel, Value)
};

struct Contact {
    Opt<QString> Telephone, Telefax, ElectronicMail;
    List<fit::OtherCommunication> OtherCommunication;
    SOAP_RECORD(Contact, Telephone, Telefax, ElectronicMail, OtherCommunication)
};
struct Contact2 {
    Opt<QString> Telephone, Telefax, ElectronicMail;
    List<OtherCommunication2> OtherCommunication;
    SOAP_RECORD_AS(Contact2, Contact, Telephone, Telefax, ElectronicMail, OtherCommunication)
};

struct Person {
    QString FirstName, FamilyName;
    Opt<QString> Title, MiddleName, NameSuffix;
    SOAP_RECORD(Person, FirstName, FamilyName, Title, MiddleName, NameSuffix)
};
struct Person2 {
    QString FirstName, FamilyName;
    Opt<QString> Title, MiddleName, NameSuffix;
    SOAP_RECORD_AS(Person2, Person, FirstName, FamilyName, Title, MiddleName, NameSuffix)
};

struct AgentParty {
    Opt<QString> WebsiteURI;
    List<fit::PartyIdentification> PartyIdentification;
    Opt<QString> PartyName;
    PostalAddressType PostalAddress;
    Opt<TaxSchemeType> TaxScheme;
    Opt<Contact2> Contact;
    Opt<Person2> Person;
    SOAP_RECORD(AgentParty, WebsiteURI, PartyIdentification, PartyName, PostalAddress, TaxScheme, Contact, Person)
};

struct PartyType {
    Opt<QString> Identifier, WebsiteURI;
    List<PartyIdentification2> PartyIdentification;
    Opt<QString> PartyName;
    PostalAddressType PostalAddress;
    Opt<TaxSchemeType> TaxScheme;
    Opt<fit::Contact> Contact;
    Opt<fit::Person> Person;
    Opt<fit::AgentParty> AgentParty;
    SOAP_RECORD(PartyType, Identifier, WebsiteURI, PartyIdentification, PartyName, PostalAddress, TaxScheme, Contact,
                Person, AgentParty)
};

struct InvoicePeriod {
    Opt<QDate> StartDate, EndDate;
    Opt<MeasureType> DurationMeasure;
    Opt<QString> Description;
    SOAP_RECORD(InvoicePeriod, StartDate, EndDate, DurationMeasure, Description)
};

struct ExternalReference {
    QString URI;
    SOAP_RECORD(ExternalReference, URI)
};

struct EmbeddedDocumentBinaryObjectType {
    QByteArray Text;
    Opt<QString> format;
    QString mimeCode;
    Opt<QString> encodingCode, characterSetCode, uri, filename;
    SOAP_ATTRIBUTES(format, mimeCode, encodingCode, characterSetCode, uri, filename)
    SOAP_RECORD(EmbeddedDocumentBinaryObjectType, Text, format, mimeCode, encodingCode, characterSetCode, uri, filename)
};

struct Attachment {
    Opt<fit::ExternalReference> ExternalReference;
    Opt<EmbeddedDocumentBinaryObjectType> EmbeddedDocumentBinaryObject;
    SOAP_RECORD(Attachment, ExternalReference, EmbeddedDocumentBinaryObject)
};

struct DocumentReferenceType {
    QString ID;
    QDate IssueDate;
    Opt<QString> DocumentTypeCode, DocumentType;
    Opt<fit::Attachment> Attachment;
    SOAP_RECORD(DocumentReferenceType, ID, IssueDate, DocumentTypeCode, DocumentType, Attachment)
};

struct OrderReference {
    QString ID;
    QDate IssueDate;
    Opt<DocumentReferenceType> DocumentReference;
    SOAP_RECORD(OrderReference, ID, IssueDate, DocumentReference)
};

struct PayeeFinancialAccount {
    QString ID;
    Opt<QString> CurrencyCode, PaymentNote;
    SOAP_RECORD(PayeeFinancialAccount, ID, CurrencyCode, PaymentNote)
};

struct PaymentMeans {
    QString PaymentMeansCode;
    Opt<QDate> PaymentDueDate;
    Opt<QString> PaymentChannelCode, InstructionNote;
    Opt<fit::PayeeFinancialAccount> PayeeFinancialAccount;
    SOAP_RECORD(PaymentMeans, PaymentMeansCode, PaymentDueDate, PaymentChannelCode, InstructionNote,
                PayeeFinancialAccount)
};

struct PaymentTerms {
    Opt<QString> Note;
    Opt<Decimal> PenaltySurchargePercent;
    Opt<AmountType> Amount;
    SOAP_RECORD(PaymentTerms, Note, PenaltySurchargePercent, Amount)
};

struct AllowanceChargeType {
    bool ChargeIndicator = false;
    Opt<QString> AllowanceChargeReason;
    Opt<Decimal> MultiplierFactorNumeric;
    AmountType Amount;
    Opt<AmountType> BaseAmount;
    SOAP_RECORD(AllowanceChargeType, ChargeIndicator, AllowanceChargeReason, MultiplierFactorNumeric, Amount,
                BaseAmount)
};

struct ExchangeRateType {
    QString SourceCurrencyCode, TargetCurrencyCode;
    Decimal CalculationRate;
    Opt<QDate> Date;
    SOAP_RECORD(ExchangeRateType, SourceCurrencyCode, TargetCurrencyCode, CalculationRate, Date)
};

struct TaxCategory {
    Opt<QString> TaxExemptionReason;
    TaxSchemeType TaxScheme;
    SOAP_RECORD(TaxCategory, TaxExemptionReason, TaxScheme)
};

struct TaxSubTotal {
    Opt<AmountType> TaxableAmount;
    AmountType TaxAmount;
    Opt<Decimal> CalculationSequenceNumeric;
    Opt<AmountType> TransactionCurrencyTaxAmount;
    Opt<Decimal> Percent;
    Opt<MeasureType> BaseUnitMeasure;
    Opt<AmountType> PerUnitAmount;
    fit::TaxCategory TaxCategory;
    SOAP_RECORD(TaxSubTotal, TaxableAmount, TaxAmount, CalculationSequenceNumeric, TransactionCurrencyTaxAmount,
                Percent, BaseUnitMeasure, PerUnitAmount, TaxCategory)
};

struct TaxTotalType {
    AmountType TaxAmount;
    List<fit::TaxSubTotal> TaxSubTotal;
    SOAP_RECORD(TaxTotalType, TaxAmount, TaxSubTotal)
};

struct LegalMonetaryTotal {
    AmountType LineExtensionAmount, TaxExclusiveAmount, TaxInclusiveAmount;
    Opt<AmountType> AllowanceTotalAmount, ChargeTotalAmount, PayableRoundingAmount;
    AmountType PayableAmount;
    SOAP_RECORD(LegalMonetaryTotal, LineExtensionAmount, TaxExclusiveAmount, TaxInclusiveAmount, AllowanceTotalAmount,
                ChargeTotalAmount, PayableRoundingAmount, PayableAmount)
};

struct Item {
    Opt<QString> Description;
    QString Name_;
    Opt<QString> BrandName, ModelName;
    Opt<IDType> BuyersItemIdentification, SellersItemIdentification, ManufacturersItemIdentification;
    Opt<QString> CommodityClassificationCode;
    SOAP_RECORD(Item, Description, Name_, BrandName, ModelName, BuyersItemIdentification, SellersItemIdentification,
                ManufacturersItemIdentification, CommodityClassificationCode)
};

struct Price {
    AmountType PriceAmount;
    SOAP_RECORD(Price, PriceAmount)
};

struct InvoiceLine {
    QString ID;
    Opt<QString> Note;
    QuantityType InvoicedQuantity;
    AmountType LineExtensionAmount;
    Opt<AllowanceChargeType> AllowanceCharge;
    Opt<TaxTotalType> TaxTotal;
    fit::Item Item;
    fit::Price Price;
    SOAP_RECORD(InvoiceLine, ID, Note, InvoicedQuantity, LineExtensionAmount, AllowanceCharge, TaxTotal, Item, Price)
};

struct Extensions {
    Opt<QString> CustInvID, CustInvType;
    Opt<bool> IsOnBehalf;
    Opt<QString> Source, SystemID, Agent;
    List<QString> Other;
    SOAP_RECORD(Extensions, CustInvID, CustInvType, IsOnBehalf, Source, SystemID, Agent, Other)
};

struct Status {
    QString StatusCode, StatusDescription;
    QDateTime StatusDate;
    Opt<QString> ARType;
    QDateTime InsertDateTime;
    SOAP_RECORD(Status, StatusCode, StatusDescription, StatusDate, ARType, InsertDateTime)
};

/// An invoice as the service lists it; in a list it travels as `Invoice`.
struct InvoiceType {
    Opt<QString> UUID, EnvUUID, ID;
    QString ProfileID;
    bool CopyIndicator = false;
    QDate IssueDate;
    Opt<QString> IssueTime; ///< as the service wrote it
    QString InvoiceTypeCode;
    List<QString> Note;
    QString DocumentCurrencyCode;
    Opt<QString> TaxCurrencyCode, PricingCurrencyCode, PaymentCurrencyCode, PaymentAlternativeCurrencyCode;
    Decimal LineCountNumeric;
    Opt<fit::InvoicePeriod> InvoicePeriod;
    Opt<fit::OrderReference> OrderReference;
    List<DocumentReferenceType> DespatchDocumentReference, ReceiptDocumentReference, AdditionalDocumentReference;
    PartyType AccountingSupplierParty, AccountingCustomerParty;
    List<fit::PaymentMeans> PaymentMeans;
    Opt<fit::PaymentTerms> PaymentTerms;
    Opt<AllowanceChargeType> AllowanceCharge;
    Opt<ExchangeRateType> TaxExchangeRate, PricingExchangeRate, PaymentExchangeRate, PaymentAlternativeExchangeRate;
    List<TaxTotalType> TaxTotal;
    fit::LegalMonetaryTotal LegalMonetaryTotal;
    List<fit::InvoiceLine> InvoiceLine;
    Opt<fit::Extensions> Extensions;
    Opt<fit::Status> Status;
    SOAP_RECORD_AS(InvoiceType, Invoice, UUID, EnvUUID, ID, ProfileID, CopyIndicator, IssueDate, IssueTime,
                   InvoiceTypeCode, Note, DocumentCurrencyCode, TaxCurrencyCode, PricingCurrencyCode,
                   PaymentCurrencyCode, PaymentAlternativeCurrencyCode, LineCountNumeric, InvoicePeriod, OrderReference,
                   DespatchDocumentReference, ReceiptDocumentReference, AdditionalDocumentReference,
                   AccountingSupplierParty, AccountingCustomerParty, PaymentMeans, PaymentTerms, AllowanceCharge,
                   TaxExchangeRate, PricingExchangeRate, PaymentExchangeRate, PaymentAlternativeExchangeRate, TaxTotal,
                   LegalMonetaryTotal, InvoiceLine, Extensions, Status)
};

// The replies

struct SendUBLResponseType {
    QString EnvUUID, UUID, ID;
    Opt<QString> CustInvID;
    SOAP_RECORD(SendUBLResponseType, EnvUUID, UUID, ID, CustInvID)
};
/// A list of what was taken, one `Response` each.
struct sendUBLResponse {
    List<SendUBLResponseType> Response;
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(sendUBLResponse, Response)
};

struct getEnvelopeStatusResponseType {
    QString UUID;
    QDate IssueDate;
    Opt<QString> DocumentTypeCode, DocumentType, ResponseCode, Description;
    Opt<QByteArray> DocData;
    SOAP_RECORD(getEnvelopeStatusResponseType, UUID, IssueDate, DocumentTypeCode, DocumentType, ResponseCode,
                Description, DocData)
};
struct getEnvelopeStatusResponse {
    List<getEnvelopeStatusResponseType> Response;
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(getEnvelopeStatusResponse, Response)
};

struct getInvoiceViewResponse {
    QByteArray DocData;
    SOAP_RECORD(getInvoiceViewResponse, DocData)
};

struct UserType {
    QString Identifier, Alias, Title, Type_;
    QDateTime RegisterTime, FirstCreationTime;
    SOAP_RECORD(UserType, Identifier, Alias, Title, Type_, RegisterTime, FirstCreationTime)
};
struct getUserListResponse {
    List<UserType> User;
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(getUserListResponse, User)
};

/// The invoices in one `InvoiceList` element, one `Invoice` each.
struct InvoiceListType {
    List<InvoiceType> Invoice;
    SOAP_RECORD(InvoiceListType, Invoice)
};
struct getInvoiceListResponse {
    InvoiceListType InvoiceList;
    QDateTime LastDate;
    qint64 Pending = 0;
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(getInvoiceListResponse, InvoiceList, LastDate, Pending)
};

struct sendARResponse {
    QString EnvUUID;
    SOAP_RECORD(sendARResponse, EnvUUID)
};

// The requests

struct sendUBLRequest {
    using Reply = sendUBLResponse;
    SOAP_ACTION("sendUBL")
    QString VKN_TCKN;
    Opt<QString> SenderIdentifier, ReceiverIdentifier;
    QString DocType;
    List<QString> Parameters;
    QByteArray DocData;
    SOAP_RECORD(sendUBLRequest, VKN_TCKN, SenderIdentifier, ReceiverIdentifier, DocType, Parameters, DocData)
};

struct getEnvelopeStatusRequest {
    using Reply = getEnvelopeStatusResponse;
    SOAP_ACTION("getEnvelopeStatus")
    QString Identifier, VKN_TCKN;
    List<QString> UUID, Parameters;
    SOAP_RECORD(getEnvelopeStatusRequest, Identifier, VKN_TCKN, UUID, Parameters)
};

struct getInvoiceViewRequest {
    using Reply = getInvoiceViewResponse;
    SOAP_ACTION("getInvoiceView")
    QString UUID, CustInvID, Identifier, VKN_TCKN, Type_, DocType;
    SOAP_RECORD(getInvoiceViewRequest, UUID, CustInvID, Identifier, VKN_TCKN, Type_, DocType)
};

struct getUserListRequest {
    using Reply = getUserListResponse;
    SOAP_ACTION("getUserList")
    QString Identifier, VKN_TCKN, Role;
    Opt<QDateTime> RegisteredAfter;
    Opt<QString> Filter_VKN_TCKN;
    SOAP_RECORD(getUserListRequest, Identifier, VKN_TCKN, Role, RegisteredAfter, Filter_VKN_TCKN)
};

struct getInvoiceListRequest {
    using Reply = getInvoiceListResponse;
    SOAP_ACTION("getInvoiceList")
    QString Identifier, VKN_TCKN;
    Opt<QString> UUID, Status, ARType;
    Opt<QDateTime> FromDate, ToDate;
    Opt<bool> MetadataOnly;
    SOAP_RECORD(getInvoiceListRequest, Identifier, VKN_TCKN, UUID, Status, ARType, FromDate, ToDate, MetadataOnly)
};

struct sendARRequest {
    using Reply = sendARResponse;
    SOAP_ACTION("sendAR")
    QString UUID, Identifier, VKN_TCKN, AR;
    List<QString> Note;
    SOAP_RECORD(sendARRequest, UUID, Identifier, VKN_TCKN, AR, Note)
};

// The service's other operations, which Kavrel does not call, with the members that their descriptions give.

struct getUBLResponse {
    List<QByteArray> DocData;
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(getUBLResponse, DocData)
};

struct getUBLRequest {
    using Reply = getUBLResponse;
    SOAP_ACTION("getUBL")
    QString Identifier, VKN_TCKN;
    List<QString> UUID;
    QString DocType, Type_;
    List<QString> Parameters;
    SOAP_RECORD(getUBLRequest, Identifier, VKN_TCKN, UUID, DocType, Type_, Parameters)
};

struct storeUBLResponse {
    QDateTime InsertDateTime;
    SOAP_RECORD(storeUBLResponse, InsertDateTime)
};

struct storeUBLRequest {
    using Reply = storeUBLResponse;
    SOAP_ACTION("storeUBL")
    QString Identifier, VKN_TCKN, Type_;
    QByteArray DocData;
    SOAP_RECORD(storeUBLRequest, Identifier, VKN_TCKN, Type_, DocData)
};

} // namespace kavrel::fit
