/*
 * Returns one fixed file-type filter string. Description and pattern fields alternate, all
 * separated by '|', one pair per file type, with a catch-all pattern last.
 */
#include "editor/documentdialogfilter.h"

QString DocumentDialogFilter::filter()
{
    return QStringLiteral(
        "ASA FIles (*.asa)|*.asa|ASP Files (*.asp)|*.asp|CGI Files (*.cgi)|*.cgi|CSS Files (*.css)|*.css|"
        "DTD Files (*.dtd)|*.dtd|HTML Files (*.htm)|*.htm|HTML Files2 (*.html)|*.html|Java Files (*.java)|*.java|"
        "JavaScript (*.js)|*.js|Perl Files (*.pl)|*.pl|PHP Files (*.php)|*.php|PHP Files2 (*.phtml)|*.phtml|"
        "SHTML Files (*.shtml)|*.shtml|SQL Database (*.sql)|*.sql|VB Script (*.vb)|*.vb|VB Script2 (*.vbs)|*.vbs|"
        "VRML Files (*.wrl)|*.wrl|XML Files (*.xml)|*.xml|XSL Files (*.xsl)|*.xsl|Rich Text Files (*.rtf)|*.rtf|"
        "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
}
