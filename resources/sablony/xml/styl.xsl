<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:template match="/">
    <html>
      <head><title>Katalog</title></head>
      <body>
        <table border="1">
          <tr><th>Název</th><th>Autor</th><th>Cena</th></tr>
          <xsl:for-each select="katalog/kniha">
            <xsl:sort select="nazev"/>
            <tr>
              <td><xsl:value-of select="nazev"/></td>
              <td><xsl:value-of select="autor"/></td>
              <td><xsl:value-of select="cena"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
