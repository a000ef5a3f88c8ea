<?xml version="1.0" encoding="UTF-8"?>
<!-- The tree grid of a filter as an HTML page: a table with the header row,
     one row per NODE and the summary rows (NODE with a dummy attribute). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/TREE_GRID">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title><xsl:value-of select="@title"/></title>
        <style type="text/css">
          body { font-family: <xsl:value-of select="@font-family"/>; font-size: <xsl:value-of select="@font-size"/>; }
          table { border-collapse: collapse; font-size: <xsl:value-of select="@font-size"/>; }
          th, td { border: 1px solid #c0c0c0; padding: <xsl:value-of select="@padding"/>px; }
          th { background: #e8e8e8; text-align: left; }
          td.right { text-align: right; }
          tr.summary td { font-weight: bold; border: none; }
        </style>
      </head>
      <body>
        <h1><xsl:value-of select="@title"/></h1>
        <xsl:if test="@subtitle != ''"><h2><xsl:value-of select="@subtitle"/></h2></xsl:if>
        <table>
          <tr>
            <xsl:for-each select="HEADER/COLUMN">
              <th><xsl:value-of select="."/></th>
            </xsl:for-each>
          </tr>
          <xsl:apply-templates select="DATA/NODE"/>
        </table>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="NODE">
    <tr>
      <xsl:if test="@dummy"><xsl:attribute name="class">summary</xsl:attribute></xsl:if>
      <xsl:for-each select="C">
        <xsl:variable name="position" select="position()"/>
        <td>
          <xsl:if test="/TREE_GRID/HEADER/COLUMN[$position]/@alignment = 'right'">
            <xsl:attribute name="class">right</xsl:attribute>
          </xsl:if>
          <xsl:value-of select="."/>
        </td>
      </xsl:for-each>
    </tr>
  </xsl:template>
</xsl:stylesheet>
