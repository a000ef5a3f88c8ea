<?xml version="1.0" encoding="UTF-8"?>
<!-- The crossroad start page. The program hands over a "files" document:
     the language and product texts as attributes, one "file" per crossroad
     source (*.crr) and the "helpdir". Each source is read here: a root
     "crossroad" with "group" elements (attribute caption) of "item" elements
     (attributes caption, link - usually an app: link - and hint). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/files">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title><xsl:value-of select="@product_name"/></title>
        <style type="text/css">
          body { font-family: Tahoma, Arial; font-size: 0.8em; margin: 8px; }
          h1 { font-size: 1.3em; }
          h2 { font-size: 1.1em; border-bottom: 1px solid #c0c0c0; }
          a { text-decoration: none; }
          a:hover { text-decoration: underline; }
          div.hint { color: #606060; margin-left: 1em; }
        </style>
      </head>
      <body>
        <h1><xsl:value-of select="@product_name"/></h1>
        <h2><xsl:value-of select="@applications_title"/></h2>
        <xsl:choose>
          <xsl:when test="file">
            <xsl:for-each select="file">
              <xsl:apply-templates select="document(string(.))/crossroad/group"/>
            </xsl:for-each>
          </xsl:when>
          <xsl:otherwise>
            <p><xsl:value-of select="@no_solutions_info"/></p>
          </xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="group">
    <h3><xsl:value-of select="@caption"/></h3>
    <ul>
      <xsl:for-each select="item">
        <li>
          <a href="{@link}"><xsl:value-of select="@caption"/></a>
          <xsl:if test="@hint != ''"><div class="hint"><xsl:value-of select="@hint"/></div></xsl:if>
        </li>
      </xsl:for-each>
    </ul>
  </xsl:template>
</xsl:stylesheet>
