<?xml version="1.0" encoding="windows-1250"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="windows-1250"/>
  <xsl:template match="/COMPLEX_QUERY_RESULT">
    <html><body>
      <h1><xsl:value-of select="USER"/>, <xsl:value-of select="CREATED"/></h1>
      <xsl:for-each select="INCOMING/R">
        <h2><xsl:value-of select="NAME"/> (<xsl:value-of select="SUPPLIER/R/NAME"/>)</h2>
        <table>
          <xsl:for-each select="MOVEMENT/R">
            <tr><td><xsl:value-of select="NAME"/></td><td><xsl:value-of select="QUANTITY"/></td>
                <td><xsl:value-of select="PRICE_ALL"/></td></tr>
          </xsl:for-each>
        </table>
        <p><xsl:value-of select="PRICE_ALL"/></p>
      </xsl:for-each>
    </body></html>
  </xsl:template>
</xsl:stylesheet>
