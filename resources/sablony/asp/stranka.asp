<%@ Language="VBScript" CodePage="65001" %>
<% Option Explicit
Response.ContentType = "text/html"
Response.Charset = "utf-8"

Dim jmeno
jmeno = Trim(Request.Form("jmeno"))
%>
<!DOCTYPE html>
<html lang="cs">
<head>
  <meta charset="utf-8">
  <title>Stránka ASP</title>
</head>
<body>
<% If Request.ServerVariables("REQUEST_METHOD") = "POST" And jmeno <> "" Then %>
  <p>Dobrý den, <%= Server.HTMLEncode(jmeno) %>!</p>
<% Else %>
  <form method="post" action="stranka.asp">
    <label for="jmeno">Jméno:</label>
    <input type="text" id="jmeno" name="jmeno">
    <button type="submit">Odeslat</button>
  </form>
<% End If %>
</body>
</html>
