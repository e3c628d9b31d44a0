/*
 * Holds the fixed HTML and CSS vocabulary for completion: elements with Czech descriptions and
 * their own attributes, attribute descriptions, attribute keyword values, and CSS properties with
 * their keywords. Each table is a static array of C strings whose lists are single-space separated
 * and split by words() when asked for. elements() and cssProperties() return whole tables.
 * attributes(), values() and cssValues() look rows up by name without regard to case, adding the
 * global attributes or the common CSS keywords. Nothing is cached, so every call walks and splits
 * the tables again.
 */
#include "htmlassist/htmldata.h"

namespace HtmlData {

namespace {

// One HTML element: its lowercase name, a short description shown beside it, and the attributes
// that belong to it alone.
struct ElementRow
{
    // Lowercase ASCII, read with fromLatin1 and matched without regard to case by attributes().
    const char *name;
    const char *description; // UTF-8
    // An empty string, as for "div", leaves the element with the global attributes only.
    const char *attributes;  // its own, separated by spaces
};

// Kept in alphabetical order, which is the order elements() hands them out.
const ElementRow kElements[] = {
    {"a", "odkaz", "href target download rel hreflang type referrerpolicy"},
    {"abbr", "zkratka", ""},
    {"address", "kontaktní údaje", ""},
    {"area", "oblast obrázkové mapy", "alt coords shape href target download rel referrerpolicy"},
    {"article", "samostatný článek", ""},
    {"aside", "postranní obsah", ""},
    {"audio", "zvuk", "src crossorigin preload autoplay loop muted controls"},
    {"b", "tučné písmo", ""},
    {"base", "základní adresa dokumentu", "href target"},
    {"bdi", "izolace směru textu", ""},
    {"bdo", "změna směru textu", ""},
    {"blockquote", "bloková citace", "cite"},
    {"body", "tělo dokumentu", ""},
    {"br", "zalomení řádku", ""},
    {"button", "tlačítko", "disabled form formaction formenctype formmethod formnovalidate formtarget name type value"},
    {"canvas", "kreslicí plocha", "width height"},
    {"caption", "popisek tabulky", ""},
    {"cite", "název díla", ""},
    {"code", "kód", ""},
    {"col", "sloupec tabulky", "span"},
    {"colgroup", "skupina sloupců", "span"},
    {"data", "strojově čitelná hodnota", "value"},
    {"datalist", "nabídka hodnot pole", ""},
    {"dd", "popis v seznamu definic", ""},
    {"del", "smazaný text", "cite datetime"},
    {"details", "rozbalovací oblast", "open name"},
    {"dfn", "definovaný pojem", ""},
    {"dialog", "dialogové okno", "open"},
    {"div", "obecný blok", ""},
    {"dl", "seznam definic", ""},
    {"dt", "pojem v seznamu definic", ""},
    {"em", "zdůraznění", ""},
    {"embed", "vložený obsah", "src type width height"},
    {"fieldset", "skupina polí formuláře", "disabled form name"},
    {"figcaption", "popisek obrázku", ""},
    {"figure", "obrázek s popiskem", ""},
    {"footer", "zápatí", ""},
    {"form", "formulář", "accept-charset action autocomplete enctype method name novalidate target rel"},
    {"h1", "nadpis 1. úrovně", ""},
    {"h2", "nadpis 2. úrovně", ""},
    {"h3", "nadpis 3. úrovně", ""},
    {"h4", "nadpis 4. úrovně", ""},
    {"h5", "nadpis 5. úrovně", ""},
    {"h6", "nadpis 6. úrovně", ""},
    {"head", "hlavička dokumentu", ""},
    {"header", "záhlaví", ""},
    {"hgroup", "skupina nadpisů", ""},
    {"hr", "vodorovná čára, předěl", ""},
    {"html", "kořen dokumentu", "lang"},
    {"i", "kurzíva", ""},
    {"iframe", "vnořený dokument", "src srcdoc name sandbox allow allowfullscreen width height referrerpolicy loading"},
    {"img", "obrázek", "alt src srcset sizes crossorigin usemap ismap width height referrerpolicy decoding loading"},
    {"input", "vstupní pole", "accept alt autocomplete checked dirname disabled form formaction formenctype formmethod "
                              "formnovalidate formtarget height list max maxlength min minlength multiple name pattern "
                              "placeholder readonly required size src step type value width"},
    {"ins", "vložený text", "cite datetime"},
    {"kbd", "vstup z klávesnice", ""},
    {"label", "popisek pole", "for"},
    {"legend", "nadpis skupiny polí", ""},
    {"li", "položka seznamu", "value"},
    {"link", "odkaz na zdroj", "href crossorigin rel media integrity hreflang type referrerpolicy sizes as"},
    {"main", "hlavní obsah", ""},
    {"map", "obrázková mapa", "name"},
    {"mark", "zvýrazněný text", ""},
    {"menu", "nabídka", ""},
    {"meta", "metadata", "name http-equiv content charset media"},
    {"meter", "měřidlo", "value min max low high optimum"},
    {"nav", "navigace", ""},
    {"noscript", "obsah bez skriptů", ""},
    {"object", "vložený objekt", "data type name form width height"},
    {"ol", "číslovaný seznam", "reversed start type"},
    {"optgroup", "skupina voleb", "disabled label"},
    {"option", "volba", "disabled label selected value"},
    {"output", "výsledek výpočtu", "for form name"},
    {"p", "odstavec", ""},
    {"picture", "obrázek v několika podobách", ""},
    {"pre", "předformátovaný text", ""},
    {"progress", "průběh", "value max"},
    {"q", "citace v řádku", "cite"},
    {"rp", "závorka poznámky ruby", ""},
    {"rt", "text poznámky ruby", ""},
    {"ruby", "poznámka ruby", ""},
    {"s", "neplatný text", ""},
    {"samp", "výstup programu", ""},
    {"script", "skript", "src type nomodule async defer crossorigin integrity referrerpolicy"},
    {"search", "hledání", ""},
    {"section", "oddíl", ""},
    {"select", "rozbalovací seznam", "autocomplete disabled form multiple name required size"},
    {"slot", "místo ve stínovém stromu", "name"},
    {"small", "drobné písmo, poznámka", ""},
    {"source", "zdroj médií", "type media src srcset sizes width height"},
    {"span", "obecný úsek textu", ""},
    {"strong", "důležitý text", ""},
    {"style", "styly CSS", "media"},
    {"sub", "dolní index", ""},
    {"summary", "nadpis rozbalovací oblasti", ""},
    {"sup", "horní index", ""},
    {"table", "tabulka", ""},
    {"tbody", "tělo tabulky", ""},
    {"td", "buňka tabulky", "colspan rowspan headers"},
    {"template", "šablona", ""},
    {"textarea", "víceřádkové pole", "autocomplete cols dirname disabled form maxlength minlength name placeholder "
                                     "readonly required rows wrap"},
    {"tfoot", "zápatí tabulky", ""},
    {"th", "záhlaví buňky", "colspan rowspan headers scope abbr"},
    {"thead", "záhlaví tabulky", ""},
    {"time", "datum a čas", "datetime"},
    {"title", "titulek dokumentu", ""},
    {"tr", "řádek tabulky", ""},
    {"track", "titulky médií", "default kind label src srclang"},
    {"u", "podtržení", ""},
    {"ul", "odrážkový seznam", ""},
    {"var", "proměnná", ""},
    {"video", "video", "src crossorigin poster preload autoplay playsinline loop muted controls width height"},
    {"wbr", "možné zalomení", ""},
};

// An attribute name and the description shown beside it; which elements take it comes from
// kElements or kGlobal, not from here.
struct AttributeRow
{
    // Matched case-sensitively by describe(), so only the lowercase form finds its description.
    const char *name;
    // UTF-8, like the element descriptions.
    const char *description;
};

// The nineteen attributes any element may take; attributes() appends them after the element's own,
// skipping any the element already lists.
const char *const kGlobal = "accesskey autocapitalize autofocus class contenteditable dir draggable hidden id "
                            "inert inputmode lang nonce popover spellcheck style tabindex title translate";

// Searched in order by describe() for each offered attribute; a name not listed here is offered
// with an empty description.
const AttributeRow kAttributes[] = {
    {"accept", "přijímané typy souborů"}, {"accept-charset", "kódování odeslaných dat"},
    {"accesskey", "klávesová zkratka"}, {"action", "adresa zpracování formuláře"},
    {"allow", "povolené funkce"}, {"allowfullscreen", "povolit celou obrazovku"}, {"alt", "náhradní text"},
    {"as", "druh načítaného zdroje"}, {"async", "spustit asynchronně"}, {"autocapitalize", "velká písmena při psaní"},
    {"autocomplete", "automatické doplňování"}, {"autofocus", "zaměřit po načtení"}, {"autoplay", "přehrát hned"},
    {"charset", "kódování znaků"}, {"checked", "zaškrtnuto"}, {"cite", "adresa zdroje citace"},
    {"class", "třídy CSS"}, {"cols", "počet sloupců"}, {"colspan", "počet sloupců buňky"},
    {"content", "hodnota metadat"}, {"contenteditable", "upravitelný obsah"}, {"controls", "zobrazit ovládání"},
    {"coords", "souřadnice oblasti"}, {"crossorigin", "požadavky mezi doménami"}, {"data", "adresa dat"},
    {"datetime", "datum a čas"}, {"decoding", "dekódování obrázku"}, {"default", "výchozí stopa"},
    {"defer", "spustit po načtení"}, {"dir", "směr textu"}, {"dirname", "pole se směrem textu"},
    {"disabled", "zakázáno"}, {"download", "stáhnout jako soubor"}, {"draggable", "lze přetáhnout"},
    {"enctype", "kódování formuláře"}, {"for", "pole, ke kterému patří"}, {"form", "formulář, ke kterému patří"},
    {"formaction", "adresa zpracování"}, {"formenctype", "kódování formuláře"}, {"formmethod", "metoda odeslání"},
    {"formnovalidate", "bez kontroly"}, {"formtarget", "cíl odeslání"}, {"headers", "záhlaví buňky"},
    {"height", "výška"}, {"hidden", "skryto"}, {"high", "horní mez"}, {"href", "adresa odkazu"},
    {"hreflang", "jazyk cíle"}, {"http-equiv", "hlavička HTTP"}, {"id", "jednoznačný identifikátor"},
    {"inert", "neaktivní"}, {"inputmode", "druh klávesnice"}, {"integrity", "kontrolní součet"},
    {"ismap", "serverová mapa"}, {"kind", "druh stopy"}, {"label", "popisek"}, {"lang", "jazyk"},
    {"list", "nabídka hodnot"}, {"loading", "způsob načítání"}, {"loop", "opakovat"}, {"low", "dolní mez"},
    {"max", "největší hodnota"}, {"maxlength", "největší délka"}, {"media", "médium"},
    {"method", "metoda odeslání"}, {"min", "nejmenší hodnota"}, {"minlength", "nejmenší délka"},
    {"multiple", "více hodnot"}, {"muted", "ztlumeno"}, {"name", "název"}, {"nomodule", "jen bez modulů"},
    {"nonce", "jednorázový klíč"}, {"novalidate", "bez kontroly"}, {"open", "otevřeno"},
    {"optimum", "nejlepší hodnota"}, {"pattern", "vzor hodnoty"}, {"placeholder", "nápověda v poli"},
    {"playsinline", "přehrát na místě"}, {"popover", "vyskakovací prvek"}, {"poster", "náhledový obrázek"},
    {"preload", "přednačítání"}, {"readonly", "jen pro čtení"}, {"referrerpolicy", "předávání odkazující adresy"},
    {"rel", "vztah k cíli"}, {"required", "povinné"}, {"reversed", "obrácené číslování"}, {"rows", "počet řádků"},
    {"rowspan", "počet řádků buňky"}, {"sandbox", "omezení vnořeného dokumentu"}, {"scope", "rozsah záhlaví"},
    {"selected", "vybráno"}, {"shape", "tvar oblasti"}, {"size", "velikost"}, {"sizes", "velikosti obrázku"},
    {"span", "počet sloupců"}, {"spellcheck", "kontrola pravopisu"}, {"src", "adresa zdroje"},
    {"srcdoc", "obsah vnořeného dokumentu"}, {"srclang", "jazyk stopy"}, {"srcset", "zdroje obrázku"},
    {"start", "první číslo"}, {"step", "krok"}, {"style", "vložené styly"}, {"tabindex", "pořadí tabulátoru"},
    {"target", "cílové okno"}, {"title", "titulek, tip"}, {"translate", "překládat"}, {"type", "typ"},
    {"usemap", "obrázková mapa"}, {"value", "hodnota"}, {"width", "šířka"}, {"wrap", "zalamování"},
};

// The keyword values of one attribute, either on the listed elements only or on any element.
struct ValueRow
{
    // Compared without regard to case; several rows may share one attribute, as "type" does, each
    // for other elements.
    const char *attribute;
    const char *elements; // separated by spaces; nullptr: any element
    // Space-separated and returned as they stand; an attribute without a matching row gets no
    // values at all.
    const char *values;
};

// Order counts: values() returns the first row whose attribute matches and whose elements include
// the element, so a general row placed earlier would shadow a specific row for the same attribute.
const ValueRow kValues[] = {
    {"type", "input", "text password checkbox radio submit reset button file hidden image email url tel search "
                      "number range date time datetime-local month week color"},
    {"type", "button", "submit reset button"},
    {"type", "ol", "1 a A i I"},
    {"type", "script", "module text/javascript importmap"},
    {"type", "link style", "text/css"},
    {"target", nullptr, "_blank _self _parent _top"},
    {"formtarget", nullptr, "_blank _self _parent _top"},
    {"method", nullptr, "get post dialog"},
    {"formmethod", nullptr, "get post dialog"},
    {"enctype", nullptr, "application/x-www-form-urlencoded multipart/form-data text/plain"},
    {"formenctype", nullptr, "application/x-www-form-urlencoded multipart/form-data text/plain"},
    {"rel", nullptr, "alternate author bookmark canonical dns-prefetch external help icon license manifest "
                     "modulepreload next nofollow noopener noreferrer opener preconnect prefetch preload prev "
                     "search stylesheet tag"},
    {"dir", nullptr, "ltr rtl auto"},
    {"loading", nullptr, "lazy eager"},
    {"decoding", nullptr, "sync async auto"},
    {"autocomplete", nullptr, "on off name email username new-password current-password one-time-code "
                              "organization street-address country postal-code cc-number tel url"},
    {"crossorigin", nullptr, "anonymous use-credentials"},
    {"referrerpolicy", nullptr, "no-referrer no-referrer-when-downgrade origin origin-when-cross-origin same-origin "
                                "strict-origin strict-origin-when-cross-origin unsafe-url"},
    {"preload", nullptr, "none metadata auto"},
    {"shape", nullptr, "default rect circle poly"},
    {"scope", nullptr, "row col rowgroup colgroup"},
    {"wrap", nullptr, "soft hard"},
    {"kind", nullptr, "subtitles captions descriptions chapters metadata"},
    {"inputmode", nullptr, "none text tel url email numeric decimal search"},
    {"contenteditable", nullptr, "true false plaintext-only"},
    {"draggable", nullptr, "true false"},
    {"spellcheck", nullptr, "true false"},
    {"translate", nullptr, "yes no"},
    {"autocapitalize", nullptr, "off none on sentences words characters"},
    {"popover", nullptr, "auto manual"},
    {"http-equiv", nullptr, "content-type default-style refresh x-ua-compatible content-security-policy"},
    {"name", "meta", "application-name author description generator keywords referrer theme-color color-scheme viewport robots"},
    {"charset", nullptr, "utf-8"},
    {"as", nullptr, "fetch font image script style track"},
    {"sandbox", nullptr, "allow-forms allow-modals allow-popups allow-same-origin allow-scripts allow-downloads"},
    {"lang", nullptr, "cs sk en de"},
};

// One CSS property: its name, a description and the keyword values offered for it.
struct CssRow
{
    // Matched without regard to case by cssValues().
    const char *name;
    const char *description;
    // An empty list, as for "padding", still yields the common keywords of kCssCommon.
    const char *values;
};

// The CSS-wide keywords cssValues() appends after every known property's own values.
const char *const kCssCommon = "inherit initial unset revert";

// Kept in alphabetical order, the order cssProperties() returns; a property missing here gets no
// values, not even the common keywords.
const CssRow kCss[] = {
    {"align-content", "zarovnání řádků", "normal start center end space-between space-around space-evenly stretch"},
    {"align-items", "zarovnání položek na příčné ose", "normal stretch center start end flex-start flex-end baseline"},
    {"align-self", "zarovnání položky", "auto normal stretch center start end flex-start flex-end baseline"},
    {"animation", "animace", "none infinite alternate linear ease ease-in ease-out ease-in-out"},
    {"background", "pozadí", "none transparent no-repeat repeat center top bottom left right fixed scroll"},
    {"background-color", "barva pozadí", "transparent currentcolor white black red green blue"},
    {"background-image", "obrázek pozadí", "none url() linear-gradient() radial-gradient()"},
    {"background-position", "poloha obrázku pozadí", "top bottom left right center"},
    {"background-repeat", "opakování obrázku pozadí", "repeat no-repeat repeat-x repeat-y space round"},
    {"background-size", "velikost obrázku pozadí", "auto cover contain"},
    {"border", "okraj", "none solid dashed dotted double groove ridge inset outset thin medium thick"},
    {"border-bottom", "dolní okraj", "none solid dashed dotted double"},
    {"border-collapse", "slučování okrajů tabulky", "collapse separate"},
    {"border-color", "barva okraje", "transparent currentcolor"},
    {"border-left", "levý okraj", "none solid dashed dotted double"},
    {"border-radius", "zaoblení rohů", ""},
    {"border-right", "pravý okraj", "none solid dashed dotted double"},
    {"border-style", "styl okraje", "none hidden solid dashed dotted double groove ridge inset outset"},
    {"border-top", "horní okraj", "none solid dashed dotted double"},
    {"border-width", "šířka okraje", "thin medium thick"},
    {"bottom", "odsazení zdola", "auto"},
    {"box-shadow", "stín rámečku", "none inset"},
    {"box-sizing", "počítání rozměrů", "content-box border-box"},
    {"clear", "ukončení obtékání", "none left right both inline-start inline-end"},
    {"color", "barva textu", "currentcolor transparent black white red green blue gray"},
    {"column-count", "počet sloupců", "auto"},
    {"column-gap", "mezera mezi sloupci", "normal"},
    {"content", "generovaný obsah", "none normal open-quote close-quote attr() counter()"},
    {"cursor", "ukazatel myši", "auto default pointer text move wait help not-allowed crosshair grab"},
    {"display", "druh zobrazení", "none block inline inline-block flex inline-flex grid inline-grid table "
                                  "table-row table-cell list-item contents flow-root"},
    {"flex", "pružnost položky", "none auto"},
    {"flex-basis", "základní velikost položky", "auto content"},
    {"flex-direction", "směr pružného rozvržení", "row row-reverse column column-reverse"},
    {"flex-grow", "růst položky", ""},
    {"flex-shrink", "zmenšování položky", ""},
    {"flex-wrap", "zalamování položek", "nowrap wrap wrap-reverse"},
    {"float", "obtékání", "none left right inline-start inline-end"},
    {"font", "písmo", "caption icon menu message-box small-caption status-bar"},
    {"font-family", "rodina písma", "serif sans-serif monospace cursive fantasy system-ui"},
    {"font-size", "velikost písma", "xx-small x-small small medium large x-large xx-large smaller larger"},
    {"font-style", "řez písma", "normal italic oblique"},
    {"font-variant", "varianta písma", "normal small-caps"},
    {"font-weight", "tloušťka písma", "normal bold bolder lighter 100 200 300 400 500 600 700 800 900"},
    {"gap", "mezera mezi položkami", "normal"},
    {"grid-area", "oblast mřížky", "auto"},
    {"grid-template-columns", "sloupce mřížky", "none auto min-content max-content repeat() minmax()"},
    {"grid-template-rows", "řádky mřížky", "none auto min-content max-content repeat() minmax()"},
    {"height", "výška", "auto min-content max-content fit-content"},
    {"justify-content", "zarovnání na hlavní ose", "normal start center end flex-start flex-end left right "
                                                   "space-between space-around space-evenly stretch"},
    {"left", "odsazení zleva", "auto"},
    {"letter-spacing", "mezery mezi písmeny", "normal"},
    {"line-height", "výška řádku", "normal"},
    {"list-style", "styl seznamu", "none disc circle square decimal inside outside"},
    {"list-style-type", "druh odrážek", "none disc circle square decimal decimal-leading-zero lower-roman "
                                        "upper-roman lower-alpha upper-alpha"},
    {"margin", "vnější okraj", "auto"},
    {"margin-bottom", "dolní vnější okraj", "auto"},
    {"margin-left", "levý vnější okraj", "auto"},
    {"margin-right", "pravý vnější okraj", "auto"},
    {"margin-top", "horní vnější okraj", "auto"},
    {"max-height", "největší výška", "none min-content max-content fit-content"},
    {"max-width", "největší šířka", "none min-content max-content fit-content"},
    {"min-height", "nejmenší výška", "auto min-content max-content fit-content"},
    {"min-width", "nejmenší šířka", "auto min-content max-content fit-content"},
    {"object-fit", "přizpůsobení obrázku", "fill contain cover none scale-down"},
    {"opacity", "neprůhlednost", ""},
    {"outline", "obrys", "none solid dashed dotted double auto"},
    {"overflow", "přetékání obsahu", "visible hidden clip scroll auto"},
    {"overflow-x", "vodorovné přetékání", "visible hidden clip scroll auto"},
    {"overflow-y", "svislé přetékání", "visible hidden clip scroll auto"},
    {"padding", "vnitřní okraj", ""},
    {"padding-bottom", "dolní vnitřní okraj", ""},
    {"padding-left", "levý vnitřní okraj", ""},
    {"padding-right", "pravý vnitřní okraj", ""},
    {"padding-top", "horní vnitřní okraj", ""},
    {"pointer-events", "reakce na myš", "auto none"},
    {"position", "umístění", "static relative absolute fixed sticky"},
    {"right", "odsazení zprava", "auto"},
    {"table-layout", "rozvržení tabulky", "auto fixed"},
    {"text-align", "zarovnání textu", "left right center justify start end"},
    {"text-decoration", "ozdoba textu", "none underline overline line-through"},
    {"text-indent", "odsazení prvního řádku", ""},
    {"text-overflow", "přetékání textu", "clip ellipsis"},
    {"text-shadow", "stín textu", "none"},
    {"text-transform", "velikost písmen", "none capitalize uppercase lowercase"},
    {"top", "odsazení shora", "auto"},
    {"transform", "transformace", "none rotate() scale() translate() skew() matrix()"},
    {"transition", "přechod", "none all ease linear ease-in ease-out ease-in-out"},
    {"vertical-align", "svislé zarovnání", "baseline sub super text-top text-bottom middle top bottom"},
    {"visibility", "viditelnost", "visible hidden collapse"},
    {"white-space", "bílé znaky", "normal nowrap pre pre-wrap pre-line break-spaces"},
    {"width", "šířka", "auto min-content max-content fit-content"},
    {"word-break", "zalamování slov", "normal break-all keep-all break-word"},
    {"word-spacing", "mezery mezi slovy", "normal"},
    {"z-index", "pořadí vrstev", "auto"},
};

// Splits a space-separated list into words; empty parts are dropped, so "" gives an empty list and
// a doubled space adds no empty word.
QStringList words(const char *list)
{
    // The lists are plain ASCII, so fromLatin1 keeps them intact.
    return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
}

// The description of an attribute, found by a linear, case-sensitive search of kAttributes; an
// unknown name gives an empty string.
QString describe(const QString &attribute)
{
    for (const AttributeRow &row : kAttributes) {
        if (attribute == QLatin1String(row.name))
            return QString::fromUtf8(row.description);
    }
    return QString();
}

} // namespace

// Every element with its description, in table order.
QList<Item> elements()
{
    QList<Item> list;
    // Names are read as Latin-1, descriptions as UTF-8, since only the descriptions carry accented
    // letters.
    for (const ElementRow &row : kElements)
        list.append({QString::fromLatin1(row.name), QString::fromUtf8(row.description)});
    return list;
}

// The element's own attributes followed by the global ones, each with its description. An element
// in any case, e.g. "TD", gives colspan, rowspan, headers and then the 19 globals; an unknown or
// empty element gives the globals alone.
QList<Item> attributes(const QString &element)
{
    QList<Item> list;
    QStringList names;
    // There is no break, so were a name listed twice, the last row would win.
    for (const ElementRow &row : kElements) {
        if (element.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            names = words(row.attributes);
    }
    // A global the element already lists, like lang on html, keeps its place among the element's
    // own attributes and is not added twice.
    for (const QString &global : words(kGlobal)) {
        if (!names.contains(global))
            names << global;
    }
    for (const QString &name : std::as_const(names))
        list.append({name, describe(name)});
    return list;
}

// The keyword values an attribute takes on an element, or an empty list. values("INPUT", "Type")
// returns the input types; values("a", "type") returns nothing, because no "type" row names a.
QStringList values(const QString &element, const QString &attribute)
{
    for (const ValueRow &row : kValues) {
        // Rows for other attributes are skipped; the attribute may be written in any case.
        if (attribute.compare(QLatin1String(row.attribute), Qt::CaseInsensitive) != 0)
            continue;
        // The element is lowered because the row lists are lowercase; a nullptr row matches before
        // any splitting, so words() never sees a null list.
        if (!row.elements || words(row.elements).contains(element.toLower()))
            return words(row.values);
    }
    // Also reached when rows for the attribute exist but none names the element, as for "name"
    // outside meta.
    return {};
}

// Every CSS property with its description, in table order.
QList<Item> cssProperties()
{
    QList<Item> list;
    for (const CssRow &row : kCss)
        list.append({QString::fromLatin1(row.name), QString::fromUtf8(row.description)});
    return list;
}

// A known property's own keywords followed by the common ones: "box-sizing" gives content-box,
// border-box, inherit, initial, unset, revert. An unknown property gives an empty list rather than
// the common keywords.
QStringList cssValues(const QString &property)
{
    for (const CssRow &row : kCss) {
        // The compare ignores case, so "Display" finds the display row.
        if (property.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return words(row.values) + words(kCssCommon);
    }
    return {};
}

} // namespace HtmlData
