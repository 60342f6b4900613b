/*
 * Checks the XML parser by writing small documents to a file, pulling elements from it one at a
 * time and comparing them with expected text. Most tests use a table of documents: Parse opens
 * each with a fresh parser, and Dump turns the elements into one string that ends in "!" if the
 * parser stopped on an error. Tests that look at single steps open a document on the fixture's
 * parser and call NextElement themselves. The parser keeps its position, line number and error
 * state between calls, so the order of the calls in those tests matters.
 */
#include "resources/XMLParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

using namespace Tesmi;
using TestSupport::TempDir;
using namespace std::string_literals;

namespace {

// Characters from 128 up become '?', so a test on such text compares GetValue directly instead of
// going through Dump.
std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

// Every element as "<name a=v>", "</name>" or "'text'", then "!" on error.
std::string Dump(XMLParser& parser, XMLElement element = XMLElement()) {
    std::string out;
    while (parser.NextElement(element)) {
        switch (element.GetType()) {
            case XMLElement::TYPE_START:
                out += "<" + std::string(element.GetName());
                // The attributes come in name order, not in the order of the document, so expected
                // strings must be written that way.
                for (const auto& [name, value] : element.GetAttributes())
                    out += std::string(" ") + name + "=" + value;
                out += ">";
                break;
            case XMLElement::TYPE_END: out += "</" + std::string(element.GetName()) + ">"; break;
            case XMLElement::TYPE_TEXT: out += "'" + Narrow(element.GetValue()) + "'"; break;
        }
    }
    // NextElement answers false both at a proper end and on an error; this flag is what tells them
    // apart.
    if (parser.HasError()) out += "!";
    return out;
}

class XMLParserTest : public ::testing::Test {
protected:
    bool Open(const std::string& bytes, int encoding = 1, bool force = true) {
        const std::string path = mDir.File("doc.xml");
        TestSupport::WriteFile(path, bytes);
        return mParser.OpenFile(path, encoding, force);
    }
    // A new parser for each document keeps the error flag and line number of one case out of the
    // next. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    std::string Parse(const std::string& bytes) {
        XMLParser parser;
        const std::string path = mDir.File("case.xml");
        TestSupport::WriteFile(path, bytes);
        EXPECT_TRUE(parser.OpenFile(path, 1, true));
        return Dump(parser);
    }

    TempDir mDir;
    XMLParser mParser;
};

}  // namespace

TEST_F(XMLParserTest, ReadsElementsTextAndEntities) {
    // The expected strings fix several rules. Text after the end of <b/> is not reported, leading
    // white space is dropped but trailing kept, and text of white space alone gives nothing. An
    // unknown entity vanishes, and so does "&y", which has no semicolon before the next tag.
    // &nbsp; becomes a plain space, since character 160 would show as '?'. Entities in attribute
    // values stay as written.
    const struct { const char* doc; const char* expected; } cases[] = {
        {"<a><b/>tail<c x=\"1\" y='q\"'>t</c></a>", "<a><b></b><c x=1 y=q\">'t'</c></a>"},
        {"<?xml version=\"1.0\"?>\n<!-- note --><a>  \n\t </a>", "<a></a>"},
        {"<a>  lead and trail  </a>", "<a>'lead and trail  '</a>"},
        {"<a>&quot;&apos;&amp;&lt;&gt;[&nbsp;]&cr;&#65;&#0x42;&bogus;.</a>", "<a>'\"'&<>[ ]\nAB.'</a>"},
        {"<a v=\"&amp;\" w = \"2\"/>", "<a v=&amp; w=2></a>"},
        {"<a>x &y<b/></a>", "<a>'x '<b></b></a>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.doc), c.expected) << c.doc;
}

// After "&#" the parser takes hexadecimal digits with the prefix "0x", as in "&#0x42;" for B in
// the test above. The standard form "&#x41;" gives one character of value zero, not A. The text is
// compared as a wide string of length one, because a plain C string literal would end at that
// zero.
TEST_F(XMLParserTest, NumericReferenceWithXIsCharacterZero) {
    ASSERT_TRUE(Open("<a>&#x41;</a>"));
    XMLElement e;
    ASSERT_TRUE(mParser.NextElement(e));
    ASSERT_TRUE(mParser.NextElement(e));
    EXPECT_EQ(e.GetValue(), std::wstring(1, L'\0'));
}

TEST_F(XMLParserTest, SyntaxErrorsAgainstTruncation) {
    // The "!" comes right after the last element that was read whole, so a tag broken in its name
    // or attributes is not reported itself. CDATA sections and declarations inside an element are
    // errors. A tab after the equals sign is an error too, although a space there is accepted.
    const struct { const char* doc; const char* expected; } cases[] = {
        {"<a><!-- never closed", "<a>!"},
        {"<!DOCTYPE a [ <!ELEMENT a ANY>", "!"},
        {"<a><![CDATA[x]]><b/></a>", "<a>!"},
        {"<a><!ELEMENT b><b/></a>", "<a>!"},
        {"<a><!- x -><b/></a>", "<a>!"},
        {"<a></a", "<a>!"},
        {"<a x y=\"1\">", "!"},
        {"<a x=\t\"1\">", "!"},
        {"<a x=1>", "!"},
        // A document cut short is an error, an empty one is not.
        {"<a><b>text", "<a><b>'text'!"},
        {"<a><b", "<a>!"},
        {"<a x=\"1", "!"},
        {"<a><?pi", "<a>!"},
        {"", ""},
        {"<a/>\n", "<a></a>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.doc), c.expected) << c.doc;
}

// Wherever a file is cut short, the elements before the cut are read as they
// were and the end is an error, described, on the line the text ends on; the
// text-table way of reading (attributes passed over) fails alike.
TEST_F(XMLParserTest, AFileCutShortIsAnErrorWithItsLine) {
    const std::string head = "<?xml version=\"1.0\"?>\n<root a=\"1\">\n";
    const std::string item = head + "  <item name=\"x\" value='2'/>\n";
    const std::string text = item + "  <item name=\"y\">text</item>\n";
    const std::string whole = text + "</root>\n";
    // Which message is expected depends on the cut: this one if it falls between '<' and the
    // closing '>', the other if it falls outside a tag while elements are still open.
    const char* inTag = "XML syntax error: the file ends inside a tag";
    const char* open = "XML syntax error: the file ends before its elements are closed";
    const std::string root = "<root a=1>", first = root + "<item name=x value=2></item>";
    // The read member is the Dump output without its final "!", and line is the line number once
    // reading has stopped.
    const struct {
        const char* what;
        std::string doc;
        std::string read;
        const char* error;
        int line;
    } cases[] = {
        {"inside the declaration", "<?xml vers", "", inTag, 1},
        {"after the root's opening tag", head, root, open, 3},
        {"at the root's opening tag's end", head.substr(0, head.size() - 1), root, open, 2},
        {"inside a tag's name", head + "  <ite", root, inTag, 3},
        {"inside an attribute's name", head + "  <item na", root, inTag, 3},
        {"before an attribute's value", head + "  <item name=", root, inTag, 3},
        {"inside an attribute's value", head + "  <item name=\"x\" value='2", root, inTag, 3},
        {"inside a self-closing tag's end", head + "  <item name=\"x\" value='2'/", root + "<item name=x value=2>",
         inTag, 3},
        {"inside a comment", head + "  <!-- a note", root, inTag, 3},
        {"between elements", item, first, open, 4},
        {"inside a text", item + "  <item name=\"y\">te", first + "<item name=y>'te'", open, 4},
        {"inside an end tag", text + "</ro", first + "<item name=y>'text'</item>", inTag, 5},
        {"after a lone '<'", text + "<", first + "<item name=y>'text'</item>", inTag, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each cut is read twice, with attributes and with them passed over. The second reading
        // has no attributes in its dump, so only its error, message and line are compared.
        for (const bool textTable : {false, true}) {
            XMLParser parser;
            TestSupport::WriteFile(mDir.File("cut.xml"), c.doc);
            ASSERT_TRUE(parser.OpenFile(mDir.File("cut.xml"), 1, true));
            // Set before the first element is read, so that it holds for the whole document.
            parser.SetIgnoreAttributes(textTable);
            const std::string read = Dump(parser);
            if (!textTable) {
                EXPECT_EQ(read, c.read + "!");
            }
            EXPECT_TRUE(parser.HasError()) << textTable;
            EXPECT_EQ(parser.GetErrorText(), c.error) << textTable;
            EXPECT_EQ(parser.GetCurrentLineNum(), c.line) << textTable;
        }
    }
    // The uncut document is the counterpart: the same content read to its end must leave no error
    // text.
    XMLParser parser;
    TestSupport::WriteFile(mDir.File("whole.xml"), whole);
    ASSERT_TRUE(parser.OpenFile(mDir.File("whole.xml"), 1, true));
    EXPECT_EQ(Dump(parser), first + "<item name=y>'text'</item></root>");
    EXPECT_EQ(parser.GetErrorText(), "");
}

TEST_F(XMLParserTest, DocumentTypeDeclarationIsSkippedWhole) {
    // The declaration must not end at the first '>'. One inside a quoted name, as in "a>b.dtd", or
    // a "]>" inside a quoted default or a comment is passed over, and the first element reported
    // is the one after the real end.
    const struct { const char* doc; const char* expected; } cases[] = {
        {"<!DOCTYPE a><a><b/></a>", "<a><b></b></a>"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"a>b.dtd\">\n<a x='1'/>", "<a x=1></a>"},
        {"<!DOCTYPE a [\n  <!ELEMENT a (b)*>\n  <!ATTLIST a x CDATA \"]>\">\n"
         "  <!-- ]> in a note -->\n  <!ENTITY e '[>'>\n]>\n<a><b>t</b></a>",
         "<a><b>'t'</b></a>"},
        {"<!DOCTYPE a><!-- after --><a/>", "<a></a>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.doc), c.expected) << c.doc;
}

TEST_F(XMLParserTest, LineNumbersCountLineFeedsNotOverwritten) {
    ASSERT_TRUE(Open("<a>\n<b>\n<!-- x"));
    EXPECT_EQ(Dump(mParser), "<a><b>!");
    EXPECT_EQ(mParser.GetCurrentLineNum(), 3);

    XMLParser parser;
    TestSupport::WriteFile(mDir.File("n.xml"), "<a\nx='1'>\n</a");
    ASSERT_TRUE(parser.OpenFile(mDir.File("n.xml"), 1, true));
    EXPECT_EQ(Dump(parser), "<a x=1>!");
    EXPECT_EQ(parser.GetCurrentLineNum(), 2);  // the first line feed ended the name
    EXPECT_EQ(parser.GetFileName(), mDir.File("n.xml"));
}

TEST_F(XMLParserTest, MissingFileSetsTheErrorFlag) {
    // A failed open leaves the parser usable for queries: the error flag is set, the file name
    // stays empty, no element is read and the line number is 1.
    EXPECT_FALSE(mParser.OpenFile(mDir.File("none.xml"), 1, true));
    EXPECT_TRUE(mParser.HasError());
    EXPECT_EQ(mParser.GetFileName(), "");
    XMLElement e;
    EXPECT_FALSE(mParser.NextElement(e));
    EXPECT_EQ(mParser.GetCurrentLineNum(), 1);
}

TEST_F(XMLParserTest, AttributeLookupCaseFollowsTheElement) {
    ASSERT_TRUE(Open("<a Name='x'/><b Name='y'/>"));
    XMLElement folded;
    ASSERT_TRUE(mParser.NextElement(folded));
    std::string value;
    EXPECT_TRUE(folded.GetAttributeString("NAME", value));
    EXPECT_EQ(value, "x");
    // Reads the end of <a/>, so that the next call delivers <b>.
    mParser.NextElement(folded);

    // An element built with false compares attribute names exactly, while the default one ignores
    // case. A failed look-up must leave the caller's variable as it was.
    XMLElement exact(false);
    ASSERT_TRUE(mParser.NextElement(exact));
    const char* raw = "untouched";
    EXPECT_FALSE(exact.GetAttribute("NAME", raw));
    EXPECT_STREQ(raw, "untouched");
    EXPECT_TRUE(exact.GetAttribute("Name", raw));
    EXPECT_STREQ(raw, "y");
}

TEST_F(XMLParserTest, SkipToEndOfAndIgnoredAttributes) {
    ASSERT_TRUE(Open("<a><b><c/></b><d/></a>"));
    XMLElement e;
    mParser.NextElement(e);
    mParser.NextElement(e);
    // Skips <c/> as well as </b>, so the next element read is <d>. The second call finds no
    // further end of b and answers false.
    EXPECT_TRUE(mParser.SkipToEndOf("b"));
    ASSERT_TRUE(mParser.NextElement(e));
    EXPECT_TRUE(e.IsNamed("d"));
    EXPECT_FALSE(mParser.SkipToEndOf("b"));

    XMLParser parser;
    // With attributes ignored, the unquoted y=2 is no longer an error and the slash inside 'a/b'
    // does not close the tag. A tag cut short still is an error.
    TestSupport::WriteFile(mDir.File("i.xml"), "<a x=\"1\" y=2/><b k='a/b'>t</b><c x");
    ASSERT_TRUE(parser.OpenFile(mDir.File("i.xml"), 1, true));
    parser.SetIgnoreAttributes(true);
    EXPECT_EQ(Dump(parser), "<a></a><b>'t'</b>!");
}

TEST_F(XMLParserTest, SkipEndTagTakesOnlyAnEndTag) {
    ASSERT_TRUE(Open("<a><b x='1'/><c> </c><d/><e/></a>"));
    XMLElement e;
    ASSERT_TRUE(mParser.NextElement(e));
    ASSERT_TRUE(mParser.NextElement(e));
    EXPECT_TRUE(mParser.SkipEndTag());  // the end of <b/>
    ASSERT_TRUE(mParser.NextElement(e));
    EXPECT_TRUE(e.IsNamed("c"));
    EXPECT_TRUE(mParser.SkipEndTag());   // white space, then </c>
    EXPECT_FALSE(mParser.SkipEndTag());  // <d/> starts an element
    // The refused call above has already consumed the start of <d/>, so this one takes its end and
    // the next element is <e>. A caller cannot read a refused element again.
    EXPECT_TRUE(mParser.SkipEndTag());
    ASSERT_TRUE(mParser.NextElement(e));
    EXPECT_TRUE(e.IsNamed("e"));
    EXPECT_TRUE(mParser.SkipEndTag());
    EXPECT_TRUE(mParser.SkipEndTag());  // </a>
    // At the end of a complete document the answer is false without an error; a parser that has
    // opened no file answers false too.
    EXPECT_FALSE(mParser.SkipEndTag());
    EXPECT_FALSE(mParser.HasError());
    EXPECT_FALSE(XMLParser().SkipEndTag());
}

TEST_F(XMLParserTest, DecodesUtf8AndUtf16Text) {
    const std::wstring expected = L"\u00e9\u20ac!";
    const std::string utf8 = "<a t=\"v\">\xC3\xA9\xE2\x82\xAC!</a>";
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    // Each ASCII character becomes two bytes: the zero byte follows it in little-endian order and
    // precedes it in big-endian order.
    for (unsigned char c : std::string("<a t=\"v\">")) le += std::string{char(c), '\0'}, be += std::string{'\0', char(c)};
    // The s suffix keeps the zero bytes, which would otherwise end the string. The literal is
    // split before "a" because that letter is a hexadecimal digit and would be taken into the
    // escape before it.
    le += "\xE9\x00\xAC\x20!\x00<\x00/\x00" "a\x00>\x00"s;
    be += "\x00\xE9\x20\xAC\x00!\x00<\x00/\x00" "a\x00>"s;
    // Three cases pass the same encoding number without forcing it, yet their bytes differ, so the
    // prefix of the file must decide. The first has no prefix and relies on the forced number.
    const struct { const char* what; std::string bytes; int encoding; bool force; } cases[] = {
        {"utf-8", utf8, 0, true},
        {"utf-8 with prefix", "\xEF\xBB\xBF" + utf8, 2, false},
        {"utf-16 little-endian", le, 2, false},
        {"utf-16 big-endian", be, 2, false},
    };
    for (const auto& c : cases) {
        XMLParser parser;
        TestSupport::WriteFile(mDir.File("u.xml"), c.bytes);
        ASSERT_TRUE(parser.OpenFile(mDir.File("u.xml"), c.encoding, c.force)) << c.what;
        XMLElement e;
        ASSERT_TRUE(parser.NextElement(e)) << c.what;
        std::string t;
        EXPECT_TRUE(e.IsNamed("a") && e.GetAttributeString("t", t) && t == "v") << c.what;
        ASSERT_TRUE(parser.NextElement(e)) << c.what;
        EXPECT_EQ(e.GetValue(), expected) << c.what;
        ASSERT_TRUE(parser.NextElement(e)) << c.what;
        EXPECT_TRUE(e.IsNamed("a")) << c.what;
        EXPECT_FALSE(parser.NextElement(e) || parser.HasError()) << c.what;
    }
}

TEST_F(XMLParserTest, LongAttributeListsStayInNameOrderWithTheirFirstValues) {
    // More attributes than a tag usually has, written from the last name to
    // the first, one of them again in another case; then a short tag read
    // into the same element.
    std::string doc = "<a";
    // The zero before single digits makes name order equal to number order: i = 7 gives k07='7',
    // which sorts before k10.
    for (int i = 40; i >= 1; --i) doc += (i < 10 ? " k0" : " k") + std::to_string(i) + "='" + std::to_string(i) + "'";
    doc += " K07='late'/><b z='1' y='2'/>";
    ASSERT_TRUE(Open(doc));
    XMLElement e;
    ASSERT_TRUE(mParser.NextElement(e));
    std::string names;
    for (const auto& [name, value] : e.GetAttributes()) names += std::string(name) + "=" + value + " ";
    std::string expected;
    // k07 is expected with 7, not "late": when a tag repeats a name, ignoring case, the first
    // value stays.
    for (int i = 1; i <= 40; ++i) expected += (i < 10 ? "k0" : "k") + std::to_string(i) + "=" + std::to_string(i) + " ";
    EXPECT_EQ(names, expected);
    // Unlike a repeat in the document, SetAttribute replaces the value of a name that exists in
    // another case. Only "m" is new, so the count goes from 40 to 41.
    e.SetAttribute("K40", "changed");
    e.SetAttribute("m", "new");
    std::string value;
    EXPECT_TRUE(e.GetAttributeString("k40", value) && value == "changed");
    EXPECT_TRUE(e.GetAttributeString("M", value) && value == "new");
    EXPECT_EQ(e.GetAttributes().size(), 41u);

    ASSERT_TRUE(mParser.NextElement(e));  // the end of a
    ASSERT_TRUE(mParser.NextElement(e));
    names.clear();
    for (const auto& [name, value] : e.GetAttributes()) names += std::string(name) + "=" + value + " ";
    // Nothing of the long list may remain when the element is used again for a short tag.
    EXPECT_EQ(names, "y=2 z=1 ");
}

TEST_F(XMLParserTest, AttributeNamesAndValuesOfAnyLengthAndTheirEnds) {
    const std::string longName(21, 'n');
    const std::string longValue(70, 'v');
    // White space is not treated alike everywhere: a tab ends a tag name but stays part of an
    // attribute name, while line ends around a name or equals sign are dropped. With the zero
    // byte, "bc\0d" is cut to bc, so the later bc='2' is a repeat and the value 1 stays.
    const struct { const char* what; std::string doc, expected; } cases[] = {
        {"names differing in their last letter", "<a transx='1' transy='2' TRANSX='3'/>", "<a transx=1 transy=2></a>"},
        {"long names and values", "<a " + longName + "='" + longValue + "' x='" + longValue + "1'/>",
         "<a " + longName + "=" + longValue + " x=" + longValue + "1></a>"},
        {"a tab stays in the name", "<a b\t='1'/>", "<a b\t=1></a>"},
        {"line ends around the equals sign", "<a\r\nb\r\n=\n'1'\nc = \"2\"/>", "<a b=1 c=2></a>"},
        {"a zero byte ends the name it is in", "<a bc\0d='1' bc='2'/>"s, "<a bc=1></a>"},
        {"a tag name ends at a tab", "<abcdefghij\tk='1'></abcdefghij>", "<abcdefghij k=1></abcdefghij>"},
        {"a name without a value", "<a b c='1'/>", "!"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.doc), c.expected) << c.what;
}

TEST_F(XMLParserTest, AttributesLookedUpBeforeAndAfterTheirFirstOrderedReadKeepNameOrder) {
    // Out of order, with a repeat in another case: look-ups come first, then
    // names added before and after the list is first read in order.
    ASSERT_TRUE(Open("<a c='3' a='1' B='2' A='late'/>"));
    XMLElement e;
    ASSERT_TRUE(mParser.NextElement(e));
    std::string value;
    EXPECT_TRUE(e.GetAttributeString("b", value) && value == "2");
    EXPECT_TRUE(e.GetAttributeString("A", value) && value == "1");
    // Added before the list is first read in order, so it must be sorted in with the parsed names;
    // the ones added further down must find their place in a list already read once.
    e.SetAttribute("0", "zero");
    const auto names = [&e] {
        std::string text;
        for (const auto& [name, text_value] : e.GetAttributes()) text += std::string(name) + "=" + text_value + " ";
        return text;
    };
    EXPECT_EQ(names(), "0=zero a=1 B=2 c=3 ");
    e.SetAttribute("d", "4");
    e.SetAttribute("aa", "5");
    e.SetAttribute("C", "changed");
    // The changed entry keeps the spelling c from the document although it was set as C. Case does
    // not affect the order either, so B stands between aa and c.
    EXPECT_EQ(names(), "0=zero a=1 aa=5 B=2 c=changed d=4 ");
    EXPECT_NE(e.GetAttributes().find("AA"), e.GetAttributes().end());
    EXPECT_EQ(e.GetAttributes().find("e"), e.GetAttributes().end());
}
