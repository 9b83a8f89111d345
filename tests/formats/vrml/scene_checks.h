// Small structure checkers for the scene files the writers make: an X3D
// document (well-formed XML and the element nesting and index lists of an
// X3D scene) and an Open Inventor ascii file (header, balanced groups,
// known node and field names, coordIndex within the points). Each returns
// "" when the text passes, else what it found wrong.
#pragma once

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace scene_checks {

// The numbers of an index or value list, commas and blanks between them.
inline std::vector<double> Numbers(const std::string& text) {
  // Reading stops at the first token that is not a number, so "1, 2 x 3" gives 1 and 2. Callers
  // that count entries rely on lists made of numbers alone.
  std::vector<double> out;
  std::string t = text;
  for (char& c : t)
    if (c == ',') c = ' ';
  std::istringstream in(t);
  double d;
  while (in >> d) out.push_back(d);
  return out;
}

// An index list that ends every face with -1 and names only `count` entries.
inline std::string Check_Index_List(const std::string& what, const std::string& list, size_t count) {
  const std::vector<double> n = Numbers(list);
  // "0 1 2 -1 3 4 5" is refused because its second face stays open. An empty list passes, since it
  // has no face to end.
  if (!n.empty() && n.back() != -1) return what + " does not end its last face with -1";
  // With count 3 the entries 0, 1 and 2 are accepted and 3 is not. -1 is the face end and may
  // stand anywhere in the list; -2 is refused.
  for (double i : n)
    if (i < -1 || (i >= 0 && i >= double(count))) return what + " names entry " + std::to_string(i) + " of " +
                                                          std::to_string(count);
  return "";
}

// Children are held by value and in document order, which Check_X3d needs because it looks at the
// first child of a Shape. Character data between tags is checked by the parser but not kept.
struct Xml_Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::vector<Xml_Element> children;
};

// Parses one XML document; "" and the root element, or the fault.
inline std::string Parse_Xml(const std::string& text, Xml_Element* root) {
  size_t at = 0;
  // Takes at by reference, so the message gives the byte reached when the fault is found.
  auto fail = [&](const std::string& why) { return why + " at byte " + std::to_string(at); };
  // Each "&" needs a later ";" and one of the five names XML defines, or a "#" number: "&amp;" and
  // "&#10;" pass, "&nbsp;" does not.
  auto entitiesOk = [](const std::string& s) {
    for (size_t i = s.find('&'); i != std::string::npos; i = s.find('&', i + 1)) {
      const size_t end = s.find(';', i);
      if (end == std::string::npos) return false;
      const std::string e = s.substr(i + 1, end - i - 1);
      if (e != "amp" && e != "lt" && e != "gt" && e != "quot" && e != "apos" && e.rfind('#', 0) != 0) return false;
    }
    return true;
  };
  // The elements still open, outermost first. An element is copied into its parent when its end
  // tag arrives and not before, because the copy would otherwise lack the children read later.
  std::vector<Xml_Element> stack;
  bool haveRoot = false;
  while (at < text.size()) {
    const size_t lt = text.find('<', at);
    const std::string chars = text.substr(at, lt == std::string::npos ? std::string::npos : lt - at);
    if (chars.find('>') != std::string::npos || !entitiesOk(chars)) return fail("bad character data");
    // Line breaks before the root, between declarations and after the end are allowed; other text
    // there is not.
    if (stack.empty() && chars.find_first_not_of(" \t\r\n") != std::string::npos) return fail("text outside the root");
    if (lt == std::string::npos) break;
    at = lt;
    if (text.compare(at, 5, "<?xml") == 0 || text.compare(at, 9, "<!DOCTYPE") == 0) {
      const size_t end = text.find('>', at);
      if (end == std::string::npos) return fail("unclosed declaration");
      at = end + 1;
      continue;
    }
    if (text.compare(at, 2, "</") == 0) {
      const size_t end = text.find('>', at);
      if (end == std::string::npos || stack.empty()) return fail("stray end tag");
      std::string name = text.substr(at + 2, end - at - 2);
      while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
      // An end tag has to match the innermost open element, so "<a><b></a></b>" fails at "</a>".
      if (name != stack.back().name) return fail("</" + name + "> closes <" + stack.back().name + ">");
      // Copied out first because pop_back destroys the element, and the new top of the stack is
      // where it has to go.
      Xml_Element done = stack.back();
      stack.pop_back();
      if (stack.empty()) {
        *root = done;
        haveRoot = true;
      } else {
        stack.back().children.push_back(done);
      }
      at = end + 1;
      continue;
    }
    ++at;
    Xml_Element e;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) e.name += text[at++];
    if (e.name.empty()) return fail("element without a name");
    bool empty = false;
    // Each turn skips blanks and then takes ">", "/>" or one attribute. The loop ends at the first
    // two, with empty telling them apart.
    for (;;) {
      while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
      if (at >= text.size()) return fail("unclosed start tag");
      if (text[at] == '>') {
        ++at;
        break;
      }
      if (text.compare(at, 2, "/>") == 0) {
        at += 2;
        empty = true;
        break;
      }
      std::string key;
      while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) key += text[at++];
      // Names are made of letters, digits and underscores. One with a colon or hyphen stops there
      // and fails, because "=" must follow directly.
      if (key.empty() || at >= text.size() || text[at] != '=') return fail("bad attribute in <" + e.name + ">");
      // at is inside the text here, so moving on by one reaches its end at most. Indexing there
      // gives a zero character, which the next line reports as a missing quote.
      const char quote = text[++at];
      if (quote != '"' && quote != '\'') return fail("unquoted attribute " + key);
      // Looks for the same quote that opened the value, so a value in single quotes may contain
      // double ones.
      const size_t end = text.find(quote, at + 1);
      if (end == std::string::npos) return fail("unclosed attribute " + key);
      const std::string value = text.substr(at + 1, end - at - 1);
      if (value.find('<') != std::string::npos || !entitiesOk(value)) return fail("bad attribute value " + key);
      if (e.attributes.count(key)) return fail("repeated attribute " + key);
      e.attributes[key] = value;
      at = end + 1;
    }
    // "<a/>" is complete and goes to its parent at once; a plain start tag waits on the stack for
    // its end tag.
    if (empty) {
      if (stack.empty()) {
        *root = e;
        haveRoot = true;
      } else {
        stack.back().children.push_back(e);
      }
    } else {
      stack.push_back(e);
    }
  }
  if (!stack.empty()) return "unclosed <" + stack.back().name + ">";
  return haveRoot ? "" : "no root element";
}

// The X3D scene: X3D > Scene > Transform > (Transform >)* Shape >
// Appearance > Material (and ImageTexture); each geometry's index lists
// within the lists of its Coordinate, Normal, TextureCoordinate and Color.
inline std::string Check_X3d(const std::string& text) {
  // The text must parse before anything else is judged; the walk below then works on the tree and
  // not on the text.
  Xml_Element root;
  std::string why = Parse_Xml(text, &root);
  if (!why.empty()) return why;
  if (root.name != "X3D" || root.children.size() != 1 || root.children[0].name != "Scene") return "not X3D > Scene";
  // The document names its profile and version.
  static const std::set<std::string> kProfiles = {"Core", "Interchange", "Interactive", "MPEG4Interactive", "Immersive",
                                                  "Full", "CADInterchange"};
  if (!root.attributes.count("profile") || !kProfiles.count(root.attributes.at("profile"))) return "no X3D profile";
  if (!root.attributes.count("version") || root.attributes.at("version").rfind("3.", 0) != 0) return "no X3D version";
  static const std::set<std::string> kInScene = {"WorldInfo", "NavigationInfo", "Viewpoint", "Transform"};
  static const std::set<std::string> kGeometry = {"IndexedFaceSet", "ElevationGrid", "IndexedLineSet", "PointSet"};
  // Shared by walk and list. Once it is set, later calls of walk return at once, so no deeper
  // elements are examined.
  std::string fault;
  // Counts entries, not numbers: a Coordinate whose point list has 12 values gives 12 / 3 = 4. A
  // missing child or attribute gives 0, so an index list that names entry 0 without its data is
  // refused.
  auto count = [](const Xml_Element& e, const char* child, const char* attribute, size_t per) -> size_t {
    for (const auto& c : e.children)
      if (c.name == child) {
        auto it = c.attributes.find(attribute);
        return it == c.attributes.end() ? 0 : Numbers(it->second).size() / per;
      }
    return 0;
  };
  // A std::function, because a lambda held in an auto variable cannot call itself by name.
  std::function<void(const Xml_Element&, const std::string&)> walk = [&](const Xml_Element& e, const std::string& parent) {
    if (!fault.empty()) return;
    if (e.name == "Shape") {
      if (parent != "Transform") fault = "Shape outside a Transform";
      if (e.children.empty() || e.children[0].name != "Appearance") fault = "Shape without Appearance";
      else if (e.children[0].children.empty() || e.children[0].children[0].name != "Material")
        fault = "Appearance without Material";
      for (const auto& c : e.children)
        if (c.name != "Appearance" && !kGeometry.count(c.name)) fault = "unexpected " + c.name + " in Shape";
    } else if (e.name == "Transform") {
      if (parent != "Transform" && parent != "Scene") fault = "Transform in " + parent;
    } else if (kGeometry.count(e.name)) {
      // An ElevationGrid makes its places from a height table and has no Coordinate, so its points
      // and coordIndex are left out of the checks.
      const size_t points = e.name == "ElevationGrid" ? 0 : count(e, "Coordinate", "point", 3);
      auto list = [&](const char* attribute, size_t size) {
        auto it = e.attributes.find(attribute);
        // A missing index list is accepted. The fault.empty() test keeps the first bad list from
        // being replaced by the result of the next one.
        if (it != e.attributes.end() && fault.empty()) fault = Check_Index_List(attribute, it->second, size);
      };
      if (e.name != "ElevationGrid") list("coordIndex", points);
      list("normalIndex", count(e, "Normal", "vector", 3));
      list("texCoordIndex", e.name == "ElevationGrid" ? 0 : count(e, "TextureCoordinate", "point", 2));
      list("colorIndex", count(e, "Color", "color", 3));
      if (e.name != "ElevationGrid" && points == 0) fault = e.name + " without points";
    } else if (parent == "Scene" && !kInScene.count(e.name)) {
      fault = e.name + " in Scene";
    }
    for (const auto& c : e.children) walk(c, e.name);
  };
  for (const auto& c : root.children[0].children) walk(c, "Scene");
  return fault;
}

// Open Inventor ascii: the header, then nodes "[DEF name] Type { fields }"
// or "USE name"; a field is a known name with numbers, words in capitals,
// strings, a [ list ] or a node.
inline std::string Check_Inventor(const std::string& text) {
  // "ascii" has to appear on the first line; the same word further down does not count.
  if (text.rfind("#Inventor V2.", 0) != 0 || text.find("ascii") == std::string::npos ||
      text.find("ascii") > text.find('\n'))
    return "no ascii Inventor header";
  static const std::set<std::string> kNodes = {
      "Separator", "Info", "PerspectiveCamera", "Material", "Texture2", "Texture2Transform", "Coordinate3",
      "Normal", "NormalBinding", "TextureCoordinate2", "IndexedFaceSet", "IndexedLineSet", "PointSet",
      "Translation", "BaseColor", "MaterialBinding", "IndexedTriangleStripSet", "VertexProperty", "DrawStyle",
      "QuadMesh", "Font", "ProfileCoordinate2", "LinearProfile", "Transform", "Text3", "ShapeHints", "Complexity",
      "Rotation", "Scale", "Cube", "Cone", "Sphere", "Cylinder", "DirectionalLight", "OrthographicCamera"};
  static const std::set<std::string> kFields = {
      "string", "position", "orientation", "ambientColor", "diffuseColor", "specularColor", "emissiveColor",
      "shininess", "transparency", "filename", "translation", "rotation", "scaleFactor", "center", "point",
      "vector", "value", "coordIndex", "normalIndex", "textureCoordIndex", "materialIndex", "startIndex",
      "numPoints", "rgb", "vertexProperty", "vertex", "normal", "texCoord", "orderedRGBA", "style", "name",
      "size", "index", "spacing", "justification", "parts", "verticesPerColumn", "verticesPerRow",
      "vertexOrdering", "shapeType", "faceType", "creaseAngle", "heightAngle", "focalDistance", "nearDistance",
      "farDistance", "aspectRatio", "viewportMapping", "direction", "intensity", "color", "on", "type",
      "textureCoordIndex", "normalBinding", "materialBinding", "scaleOrientation", "lineWidth", "pointSize"};
  // Tokens: strings, words, numbers and the four brackets; comments skipped.
  std::vector<std::string> tok;
  // Starts at the end of the header line, which has been checked already. A text with no line
  // break gives npos, and the loop does not run.
  size_t at = text.find('\n');
  while (at < text.size()) {
    const char c = text[at];
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      ++at;
    } else if (c == '#') {
      at = text.find('\n', at);
    } else if (c == '"') {
      size_t end = at + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      if (end >= text.size()) return "unclosed string";
      // The quotes stay on the token, so the parser can recognise a string by its first character.
      tok.push_back(text.substr(at, end - at + 1));
      at = end + 1;
    } else if (std::strchr("{}[]", c)) {
      tok.push_back(std::string(1, c));
      ++at;
    } else {
      size_t end = at;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && !std::strchr("{}[],\"", text[end]))
        ++end;
      tok.push_back(text.substr(at, end - at));
      at = end;
    }
  }
  // The one read position, shared by all levels of node(). A call starts at a node and, when it
  // succeeds, leaves i just after it, so the caller can go on from there.
  size_t i = 0;
  std::string fault;
  // The token must be used up to its end: "1.5" is a number, "1.5x" is not.
  auto isNumber = [](const std::string& s) {
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == 0 && !s.empty();
  };
  // Field names start with a small letter, so they fail this test. That is how a run of values
  // ends at the next field: "value PER_VERTEX index" stops before "index".
  auto isEnum = [](const std::string& s) {
    for (char c : s)
      if (!(std::isupper(static_cast<unsigned char>(c)) || c == '_' || std::isdigit(static_cast<unsigned char>(c))))
        return false;
    return !s.empty();
  };
  // Lists are met in file order, so a coordIndex is held against the nearest one above it. While
  // this is zero, indices are not checked.
  size_t points = 0;  // entries of the last point or vertex list
  // Reads one node by recursive descent. Faults go into fault rather than a result, and the loops
  // at each level test it, so the first one found ends the parse.
  std::function<void()> node = [&]() {
    if (i < tok.size() && tok[i] == "USE") {
      i += 2;
      return;
    }
    // DEF and its name are skipped and the node type follows; USE names a node without a body, so
    // nothing is left to read after it.
    if (i < tok.size() && tok[i] == "DEF") i += 2;
    if (i + 1 >= tok.size() || !kNodes.count(tok[i]) || tok[i + 1] != "{") {
      fault = "unknown node " + (i < tok.size() ? tok[i] : std::string("at the end"));
      return;
    }
    const std::string type = tok[i];
    i += 2;
    while (fault.empty() && i < tok.size() && tok[i] != "}") {
      const std::string field = tok[i];
      // A token followed by "{" is a node type and not a field, so this test has to come before
      // the lookup among field names.
      if (field == "DEF" || field == "USE" || (i + 1 < tok.size() && tok[i + 1] == "{")) {
        node();  // a child node of a group
        continue;
      }
      if (!kFields.count(field)) {
        fault = "unknown field " + field;
        return;
      }
      ++i;
      if (i < tok.size() && tok[i] == "[") {
        std::vector<std::string> items;
        for (++i; i < tok.size() && tok[i] != "]"; ++i) {
          if (!isNumber(tok[i]) && tok[i][0] != '"') {
            fault = "bad list entry " + tok[i];
            return;
          }
          items.push_back(tok[i]);
        }
        if (i >= tok.size()) {
          fault = "unclosed list";
          return;
        }
        ++i;
        // Commas were dropped with the blanks, so the items are plain coordinates: 12 of them make
        // 4 points.
        if ((field == "point" && type == "Coordinate3") || field == "vertex") points = items.size() / 3;
        if (field == "coordIndex") {
          std::string list;
          for (const auto& s : items) list += s + " ";
          // Lists of a sample may leave out the last -1.
          for (double n : Numbers(list))
            if (n >= double(points) && points > 0) fault = "coordIndex names point " + std::to_string(n);
        }
      } else if (i < tok.size() && (tok[i] == "DEF" || (i + 1 < tok.size() && tok[i + 1] == "{"))) {
        // The value of the field is itself a node, as in "vertexProperty VertexProperty { ... }";
        // the call moves i past its closing bracket.
        node();
      } else {
        while (i < tok.size() && (isNumber(tok[i]) || isEnum(tok[i]) || tok[i][0] == '"')) ++i;
      }
    }
    if (fault.empty() && i >= tok.size()) fault = "unclosed node";
    // Steps over the "}" so that the next node, or the parent's next field, is at i.
    ++i;
  };
  while (fault.empty() && i < tok.size()) node();
  return fault;
}

}  // namespace scene_checks
