<?xml version="1.0" encoding="utf-8"?>
<!-- The printable form of an invoice, a dispatch or a producer receipt. The writer fills the words in square
     brackets and between number signs. Only tables and plain styles are used, so that every viewer shows it alike. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
                xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
                exclude-result-prefixes="cac cbc">
  <xsl:output method="html" encoding="utf-8"/>
  <xsl:decimal-format name="tr" decimal-separator="," grouping-separator="."/>

  <xsl:variable name="dispatch" select="boolean(/*/cac:DespatchLine)"/>
  <xsl:variable name="producer" select="boolean(/*/cac:CreditNoteLine)"/>
  <xsl:variable name="discounted" select="boolean(/*/*/cac:AllowanceCharge[cbc:Amount != 0])"/>
  <xsl:variable name="showsLineNotes" select="'[IfExistsInvoiceNoteLineValue]' = 'true'"/>
  <xsl:variable name="secondNote">#NOTES2#</xsl:variable>
  <xsl:variable name="banks">[Banks]</xsl:variable>
  <xsl:variable name="gibLogo">#GIB_LOGO#</xsl:variable>
  <!-- The content of a dispatch's QR code, as the text of a script; the page shows it as a picture. -->
  <xsl:variable name="qrCode">[QR2CodeValue]</xsl:variable>

  <xsl:template match="/*">
    <html lang="tr">
      <head>
        <title><xsl:value-of select="cbc:ID"/></title>
        <style>
          body { font-family: 'Liberation Sans', Arial, sans-serif; font-size: 8pt; color: #1a1f27; }
          table { border-collapse: collapse; }
          td, th { vertical-align: top; padding: 3px 5px; }
          th { background-color: #e8edf3; }
          .title { font-size: 16pt; font-weight: bold; color: #24476f; }
          .role { font-size: 7pt; font-weight: bold; color: #667385; }
          .name { font-size: 10pt; font-weight: bold; }
          .label { color: #667385; }
          .line, .bank_td, .bank_tdo { border-bottom: 1px solid #d9dee5; }
          .consignee td { padding: 0 5px 0 0; }
          .payable { font-weight: bold; background-color: #e8edf3; }
        </style>
      </head>
      <body>
        <table width="100%">
          <tr>
            <td width="48%"><xsl:apply-templates select="cac:AccountingSupplierParty/cac:Party | cac:DespatchSupplierParty/cac:Party"/></td>
            <td width="14%"><img style="width:100%;" align="middle" alt="Company Logo" src="data:image/jpeg;base64,#COMPANY_LOGO#"/></td>
            <td width="38%" align="right">
              <xsl:if test="string($gibLogo)"><img width="70" alt="GİB" src="data:image/jpeg;base64,{$gibLogo}"/><br/></xsl:if>
              <xsl:if test="$dispatch and normalize-space($qrCode) and $qrCode != &quot;''&quot;"><span class="qrcode"><xsl:value-of select="$qrCode"/></span><br/></xsl:if>
              <span class="title"><xsl:call-template name="title"/></span><br/>
              <img height="30px" style="width:91px" align="center" alt="Company Sign" src="data:image/jpeg;base64,#COMPANY_SIGN#"/>
            </td>
          </tr>
          <tr>
            <td colspan="2">
              <br/><span class="role"><xsl:if test="$producer">MÜSTAHSİL</xsl:if><xsl:if test="not($producer)">SAYIN</xsl:if></span><br/>
              <xsl:apply-templates select="(cac:AccountingCustomerParty | cac:DeliveryCustomerParty | cac:BuyerCustomerParty)[last()]/cac:Party"/>
              <xsl:if test="'[UseDeliveryAddr]' = 'true'"><div class="consignee">[ExtraDeliveryAddress]</div></xsl:if>
            </td>
            <td><xsl:call-template name="facts"/></td>
          </tr>
          <tr><td colspan="3"><span class="label">ETTN: </span><xsl:value-of select="cbc:UUID"/></td></tr>
        </table>
        <xsl:call-template name="lines"/>
        <br/>
        <table width="100%">
          <tr>
            <td width="52%"><xsl:call-template name="notes"/></td>
            <td width="48%"><xsl:apply-templates select="cac:LegalMonetaryTotal | cac:Shipment"/></td>
          </tr>
        </table>
        <xsl:if test="not($dispatch) and normalize-space($banks)">
          <br/>
          <table width="100%">
            <tr><th align="left">Banka</th><th align="left">Döviz</th><th align="left">IBAN</th><th align="left">Şube</th><th align="left">Hesap No</th></tr>
            <xsl:copy-of select="$banks"/>
          </table>
        </xsl:if>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="title">
    <xsl:choose>
      <xsl:when test="$dispatch">e-İRSALİYE</xsl:when>
      <xsl:when test="$producer">e-MÜSTAHSİL MAKBUZU</xsl:when>
      <xsl:when test="cbc:ProfileID = 'EARSIVFATURA'">e-ARŞİV FATURA</xsl:when>
      <xsl:otherwise>e-FATURA</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="cac:Party">
    <span class="name">
      <xsl:value-of select="normalize-space(concat(cac:PartyName/cbc:Name, ' ', cac:Person/cbc:FirstName, ' ', cac:Person/cbc:FamilyName))"/>
    </span><br/>
    <xsl:apply-templates select="cac:PostalAddress"/>
    <xsl:for-each select="(cac:Contact/* | cbc:WebsiteURI)[string()]">
      <br/><xsl:value-of select="translate(., '|', ' ')"/>
    </xsl:for-each>
    <xsl:for-each select="cac:PartyTaxScheme/cac:TaxScheme/cbc:Name[string()]">
      <br/><span class="label">Vergi Dairesi: </span><xsl:value-of select="."/>
    </xsl:for-each>
    <xsl:for-each select="cac:PartyLegalEntity/cbc:CompanyID[string()]">
      <br/><span class="label">Vergi No: </span><xsl:value-of select="."/>
    </xsl:for-each>
    <xsl:for-each select="cac:PartyIdentification/cbc:ID[string() and @schemeID != 'PARTYTYPE']">
      <br/><span class="label"><xsl:apply-templates select="@schemeID"/>: </span><xsl:value-of select="."/>
    </xsl:for-each>
  </xsl:template>

  <!-- The caption of an identification; a scheme not named here shows its code. -->
  <xsl:template match="@schemeID">
    <xsl:choose>
      <xsl:when test=". = 'MERSISNO'">Mersis No</xsl:when>
      <xsl:when test=". = 'TICARETSICILNO'">Ticaret Sicil No</xsl:when>
      <xsl:when test=". = 'HIZMETNO'">Hizmet No</xsl:when>
      <xsl:when test=". = 'MUSTERINO'">Müşteri No</xsl:when>
      <xsl:when test=". = 'TESISATNO'">Tesisat No</xsl:when>
      <xsl:when test=". = 'TELEFONNO'">Telefon No</xsl:when>
      <xsl:when test=". = 'DISTRIBUTORNO'">Distribütör No</xsl:when>
      <xsl:when test=". = 'TAPDKNO'">TAPDK No</xsl:when>
      <xsl:when test=". = 'BAYINO'">Bayi No</xsl:when>
      <xsl:when test=". = 'ABONENO'">Abone No</xsl:when>
      <xsl:when test=". = 'SAYACNO'">Sayaç No</xsl:when>
      <xsl:when test=". = 'EPDKNO'">EPDK No</xsl:when>
      <xsl:when test=". = 'SUBENO'">Şube No</xsl:when>
      <xsl:when test=". = 'PASAPORTNO'">Pasaport No</xsl:when>
      <xsl:when test=". = 'ARACIKURUMETIKET'">Aracı Kurum Etiketi</xsl:when>
      <xsl:when test=". = 'ARACIKURUMVKN'">Aracı Kurum VKN</xsl:when>
      <xsl:when test=". = 'CIFTCINO'">Çiftçi No</xsl:when>
      <xsl:when test=". = 'IMALATCINO'">İmalatçı No</xsl:when>
      <xsl:when test=". = 'DOSYANO'">Dosya No</xsl:when>
      <xsl:when test=". = 'HASTANO'">Hasta No</xsl:when>
      <xsl:when test=". = 'URETICINO'">Üretici No</xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="cac:PostalAddress | cac:DeliveryAddress">
    <xsl:variable name="street" select="normalize-space(concat(cbc:BuildingName, ' ', cbc:StreetName, ' ', cbc:BuildingNumber))"/>
    <xsl:if test="$street"><xsl:value-of select="$street"/><br/></xsl:if>
    <xsl:value-of select="concat(cbc:PostalZone, ' ')"/>
    <xsl:for-each select="(cbc:CitySubdivisionName | cbc:CityName | cac:Country/cbc:Name)[string()]">
      <xsl:if test="position() > 1"> / </xsl:if>
      <xsl:value-of select="."/>
    </xsl:for-each>
  </xsl:template>

  <!-- A labelled row, left out when there is no value. -->
  <xsl:template match="*" mode="fact">
    <xsl:param name="label"/>
    <tr><td class="label"><xsl:value-of select="$label"/></td><td align="right"><xsl:apply-templates select="." mode="value"/></td></tr>
  </xsl:template>

  <xsl:template name="facts">
    <table width="100%">
      <xsl:apply-templates mode="fact" select="cbc:ID"><xsl:with-param name="label">Belge No</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select="cbc:IssueDate"><xsl:with-param name="label">Tarih</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select="cbc:IssueTime"><xsl:with-param name="label">Saat</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select="cbc:ProfileID"><xsl:with-param name="label">Senaryo</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select="cbc:InvoiceTypeCode | cbc:DespatchAdviceTypeCode"><xsl:with-param name="label">Tip</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select="cac:PaymentMeans/cbc:PaymentDueDate"><xsl:with-param name="label">Vade</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select="cac:OrderReference//cbc:ID"><xsl:with-param name="label">Sipariş No</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select="cac:DespatchDocumentReference/cbc:ID"><xsl:with-param name="label">İrsaliye No</xsl:with-param></xsl:apply-templates>
    </table>
  </xsl:template>

  <xsl:template name="lines">
    <table width="100%">
      <thead>
        <tr>
          <th align="right" width="5%">No</th><th align="left" width="13%">Kod</th><th align="left" width="28%">Mal / Hizmet</th><th align="right">Miktar</th>
          <xsl:if test="not($dispatch)">
            <th align="right">Birim Fiyat</th>
            <xsl:if test="$discounted"><th align="right">İskonto</th></xsl:if>
            <th align="right"><xsl:if test="$producer">Kesinti</xsl:if><xsl:if test="not($producer)">Vergi</xsl:if></th>
            <th align="right">Tutar</th>
          </xsl:if>
        </tr>
      </thead>
      <xsl:for-each select="cac:InvoiceLine | cac:DespatchLine | cac:CreditNoteLine">
        <tr>
          <td class="line" align="right"><xsl:value-of select="cbc:ID"/></td>
          <td class="line"><xsl:value-of select="cac:Item/cac:SellersItemIdentification/cbc:ID"/></td>
          <td class="line">
            <xsl:value-of select="cac:Item/cbc:Name"/>
            <xsl:for-each select="(cbc:Note[$showsLineNotes] | cac:Delivery//cbc:RequiredCustomsID | cac:Delivery/cac:DeliveryTerms/cbc:ID)[string()]">
              <br/>
              <span class="label">
                <xsl:if test="self::cbc:ID">Teslim şartı: </xsl:if>
                <xsl:if test="self::cbc:RequiredCustomsID">GTİP: </xsl:if>
                <xsl:value-of select="."/>
              </span>
            </xsl:for-each>
          </td>
          <td class="line" align="right"><xsl:apply-templates mode="value" select="cbc:InvoicedQuantity | cbc:DeliveredQuantity | cbc:CreditedQuantity"/></td>
          <xsl:if test="not($dispatch)">
            <td class="line" align="right"><xsl:value-of select="format-number(cac:Price/cbc:PriceAmount, '#.##0,00###', 'tr')"/></td>
            <xsl:if test="$discounted">
              <td class="line" align="right">
                <xsl:for-each select="cac:AllowanceCharge[cbc:Amount != 0]"><xsl:value-of select="format-number(cbc:Amount, '#.##0,00', 'tr')"/></xsl:for-each>
              </td>
            </xsl:if>
            <td class="line" align="right">
              <xsl:for-each select="cac:TaxTotal/cac:TaxSubtotal">
                <xsl:if test="position() > 1"><br/></xsl:if>
                <span class="label">%<xsl:value-of select="translate(cbc:Percent, '.', ',')"/>&#160;&#160;</span>
                <xsl:value-of select="format-number(cbc:TaxAmount, '#.##0,00', 'tr')"/>
              </xsl:for-each>
            </td>
            <td class="line" align="right"><xsl:value-of select="format-number(cbc:LineExtensionAmount, '#.##0,00', 'tr')"/></td>
          </xsl:if>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template name="notes">
    <xsl:if test="not($dispatch)"><b>[Yazıile]</b><br/></xsl:if>
    <!-- An e-archive invoice names its exemption in a note already. -->
    <xsl:for-each select="cac:TaxTotal//cac:TaxCategory[cbc:TaxExemptionReasonCode][not(../../../cbc:Note[contains(., 'İstisna Nedeni')])]">
      <span class="label">Vergi istisnası: </span><xsl:value-of select="concat(cbc:TaxExemptionReasonCode, ' ', cbc:TaxExemptionReason)"/><br/>
    </xsl:for-each>
    <!-- Only a dispatch lists its notes from the first to the last. -->
    <xsl:for-each select="cbc:Note[@languageID]">
      <xsl:sort select="position() * (2 * $dispatch - 1)" data-type="number"/>
      <xsl:value-of select="."/><br/>
    </xsl:for-each>
    <xsl:variable name="description">
      <xsl:if test="$dispatch">[MasterDescription1]</xsl:if>
      <xsl:if test="not($dispatch)">[Description1]</xsl:if>
    </xsl:variable>
    <xsl:if test="string($description) and not(cbc:Note = $description)"><xsl:value-of select="$description"/><br/></xsl:if>
    <xsl:value-of select="$secondNote"/>
  </xsl:template>

  <xsl:template match="cac:LegalMonetaryTotal">
    <table width="100%">
      <xsl:apply-templates mode="fact" select="cbc:LineExtensionAmount"><xsl:with-param name="label">Mal / Hizmet Toplamı</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select="cbc:AllowanceTotalAmount[. != 0]"><xsl:with-param name="label">Toplam İskonto</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="tax" select="../cac:TaxTotal/cac:TaxSubtotal"/>
      <xsl:apply-templates mode="fact" select="cbc:TaxInclusiveAmount[not($producer)]"><xsl:with-param name="label">Vergiler Dahil Toplam</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="tax" select="../cac:WithholdingTaxTotal/cac:TaxSubtotal"/>
      <xsl:apply-templates mode="fact" select="cbc:PayableRoundingAmount"><xsl:with-param name="label">Yuvarlama</xsl:with-param></xsl:apply-templates>
      <tr><td class="payable">Ödenecek Tutar</td><td class="payable" align="right"><xsl:apply-templates mode="value" select="cbc:PayableAmount"/></td></tr>
      <xsl:if test="../cbc:DocumentCurrencyCode != 'TRY'">
        <tr><td class="label">Mal / Hizmet Toplamı (TL)</td><td align="right">MalHizmetToplamTL TL</td></tr>
        <tr><td class="label">Vergiler Dahil Toplam (TL)</td><td align="right">VergilerDahilToplamTL TL</td></tr>
        <tr><td class="label">Ödenecek Tutar (TL)</td><td align="right">OdenecekTutarTL TL</td></tr>
      </xsl:if>
    </table>
  </xsl:template>

  <xsl:template match="cac:TaxSubtotal" mode="tax">
    <xsl:apply-templates mode="fact" select="cbc:TaxAmount">
      <xsl:with-param name="label">
        <xsl:if test="parent::cac:WithholdingTaxTotal">KDV Tevkifatı, <xsl:value-of select="concat(.//cbc:TaxTypeCode, ' ')"/></xsl:if>
        <xsl:value-of select="concat(cac:TaxCategory/cac:TaxScheme/cbc:Name, ' (%', translate(cbc:Percent, '.', ','), ')')"/>
      </xsl:with-param>
    </xsl:apply-templates>
  </xsl:template>

  <xsl:template match="cac:Shipment">
    <table width="100%">
      <xsl:apply-templates mode="fact" select=".//cbc:ActualDespatchDate"><xsl:with-param name="label">Sevk Tarihi</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select=".//cbc:ActualDespatchTime"><xsl:with-param name="label">Sevk Saati</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select=".//cac:DeliveryAddress"><xsl:with-param name="label">Teslimat Adresi</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select=".//cac:CarrierParty//cac:PartyName"><xsl:with-param name="label">Taşıyıcı</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select=".//cbc:LicensePlateID"><xsl:with-param name="label">Plaka</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select=".//cac:TransportEquipment/cbc:ID"><xsl:with-param name="label">Dorse</xsl:with-param></xsl:apply-templates>
      <xsl:apply-templates mode="fact" select=".//cac:DriverPerson"><xsl:with-param name="label">Şoför</xsl:with-param></xsl:apply-templates>
    </table>
  </xsl:template>

  <!-- Values, by their kind -->

  <xsl:template mode="value" match="*"><xsl:value-of select="normalize-space()"/></xsl:template>

  <xsl:template mode="value" match="cac:DeliveryAddress"><xsl:apply-templates select="."/></xsl:template>

  <xsl:template mode="value" match="cac:DriverPerson">
    <xsl:value-of select="concat(cbc:FirstName, ' ', cbc:FamilyName, ' ', cbc:NationalityID)"/>
  </xsl:template>

  <xsl:template mode="value" match="cbc:IssueDate | cbc:PaymentDueDate | cbc:ActualDespatchDate">
    <xsl:value-of select="concat(substring(., 9, 2), '[DateSeperator]', substring(., 6, 2), '[DateSeperator]', substring(., 1, 4))"/>
  </xsl:template>

  <xsl:template mode="value" match="*[@currencyID]">
    <xsl:value-of select="format-number(., '#.##0,00', 'tr')"/>
    <xsl:text>&#160;</xsl:text>
    <xsl:choose>
      <xsl:when test="@currencyID = 'TRY'">TL</xsl:when>
      <xsl:otherwise><xsl:value-of select="@currencyID"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template mode="value" match="*[@unitCode]">
    <xsl:variable name="names" select="';C62=Adet;KGM=kg;GRM=g;26=ton;TNE=ton;CMT=cm;DZN=Düzine;ANN=Yıl;KWH=kWh;LTR=lt;MTR=m;MTK=m²;MTQ=m³;BX=Kutu;PA=Paket;CT=Koli;PR=Çift;SET=Set;HUR=Saat;DAY=Gün;MON=Ay;'"/>
    <xsl:variable name="name" select="substring-before(substring-after($names, concat(';', @unitCode, '=')), ';')"/>
    <xsl:value-of select="concat(format-number(., '#.##0,####', 'tr'), '&#160;', $name, @unitCode[not($name)])"/>
  </xsl:template>
</xsl:stylesheet>
