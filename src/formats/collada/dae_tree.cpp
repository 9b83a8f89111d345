// COLLADA reading: the element tree of effects, images, materials,
// geometries, visual scenes and nodes, filled from the scanner's segments.
// Every routine takes the position after its element's start tag and
// returns the position of its end tag, or the document's end when the
// document ends first: an element left open is read once, never again by
// each element around it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/vexabase.h"
#include "formats/collada/dae_internal.h"
#include "formats/collada/rwdae.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "model/mystring.h"
#include "model/spare_pages.h"

using dae::For_Floats;
using dae::For_Ints;
using dae::For_Words;
using dae::Word_Float;
using dae::Word_Int;

namespace {
// An end tag carries its element's number plus kDaeEnd, so one comparison of tagNumber tells a
// start tag from an end tag: End(81) is the close of element 81, never its opening.
constexpr int End(int element) { return element + kDaeEnd; }
}  // namespace

// ---- effects, images, materials ----------------------------------------------------------

int TRwdae::Add_Effect(tag_DAE_EFFECT* effect, int position) {
  // Without an effect nothing is read and the position comes back unchanged; the caller then goes
  // on scanning inside the element.
  if (!effect) return position;
  for (int p = position; Valid(p); ++p) {
    // The scan leaves its result in members (tagFound, tagNumber, tagEmpty, the attributes, the
    // text), and each nested reader overwrites them. What is needed after a nested call has to be
    // copied out first, as t is here.
    p = Get_DAE_Segment(p, 7, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == End(81)) return p;
    // An empty tag has no content to descend into and no end tag to wait for. Element 244 alone
    // goes on, because even an empty profile gets its entry in the list.
    if (tagEmpty && t != 244) continue;
    if (t == 110) {
      p = Do_Add_Image(effect->images, p + 1);
    } else if (t == 244) {
      effect->profiles.push_back(std::make_unique<tag_DAE_PROFILE_COMMON>());
      if (!tagEmpty) p = Add_Profile_Common(effect->profiles.back().get(), p + 1);
    } else if (t == 13 || t == 86 || t == 243 || t == 245 || t == 246) {
      const int context = t == 13 ? 39 : t == 86 ? 40 : t == 243 ? 41 : t == 245 ? 42 : 43;
      p = Skip_Element(context, t, p + 1);
    } else if (t == 10) {
      // "annotate" is passed over by depth.
      p = Skip_Element(62, 10, p + 1);
    }
    // A raised error count ends the read at once. Each caller that makes the same test after its
    // nested call stops in turn, so the whole chain unwinds without reading further.
    if (vexa_->errorCount) return p;
  }
  return Document_End();
}

// Expects the attributes of the image's start tag still to be in place from the caller's scan, so
// they are taken before the first scan of the content. Any scan placed above these lines would
// lose them.
int TRwdae::Do_Add_Image(DaeList<tag_DAE_IMAGE>& list, int position) {
  list.push_back(std::make_unique<tag_DAE_IMAGE>());
  tag_DAE_IMAGE* image = list.back().get();
  image->id = Take(aId);
  image->name = Take(aName);
  image->format = Take(aFormat);
  image->width = attrInt[aWidth];
  image->height = attrInt[aHeight];
  image->depth = attrInt[aDepth];
  bool collecting = false;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 15, 1);
    if (tagFound) {
      if (tagNumber == End(kDaeImage)) return p;
      if (tagNumber == 118 && !tagEmpty) collecting = true;
      if (tagNumber == End(118)) collecting = false;
      if ((tagNumber == 13 || tagNumber == 86) && !tagEmpty) p = Skip_Element(tagNumber == 13 ? 39 : 40, tagNumber, p + 1);
      continue;
    }
    // Text counts only between the start and end of element 118, and the first text that leaves a
    // name wins. If trimming the blanks leaves nothing, a later run of text may still fill it.
    if (collecting && image->initFrom.empty() && !segment.empty()) {
      image->initFrom = Dae_Unescape(segment);
      while (!image->initFrom.empty() && image->initFrom.back() == ' ') image->initFrom.pop_back();
    }
  }
  return Document_End();
}

int TRwdae::Add_Profile_Common(tag_DAE_PROFILE_COMMON* profile, int position) {
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 32, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == End(244)) return p;
    if (t == 211) {
      profile->newparams.push_back(std::make_unique<tag_DAE_PROFILE_COMMON_NEWPARAM>());
      profile->newparams.back()->sid = Take(aSid);
      if (!tagEmpty) p = Add_Profile_Common_Newparam(profile->newparams.back().get(), p + 1);
    } else if (t == 315) {
      // The first technique is the one kept; a later one does not replace it or add to it.
      if (!profile->technique) {
        profile->technique = std::make_unique<tag_DAE_PROFILE_COMMON_TECHNIQUE>();
        profile->technique->sid = Take(aSid);
        if (!tagEmpty) p = Add_Profile_Common_Technique(profile->technique.get(), p + 1);
      }
    } else if (t == 86 && !tagEmpty) {
      p = Add_Profile_Common_Extra(profile, p + 1);
    } else if (t == 13 && !tagEmpty) {
      p = Skip_Element(39, 13, p + 1);
    }
    if (vexa_->errorCount) return p;
  }
  return Document_End();
}

// Looks through an "extra" element for one flag, the double-sided mark of a GOOGLEEARTH technique.
// It does its own depth counting, since an extra can hold further extras.
int TRwdae::Add_Profile_Common_Extra(tag_DAE_PROFILE_COMMON* profile, int position) {
  // Nesting starts at 1 for the extra the caller has already entered. An inner extra raises it to
  // 2, its end brings it back to 1, and only the outer end reaches 0 and returns.
  int techniqueDepth = 0, nesting = 1;
  bool googleEarth = false, collecting = false;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 61, 1);
    if (tagFound) {
      const int t = tagNumber;
      if (t == 86 && !tagEmpty) ++nesting;
      if (t == End(86) && --nesting < 1) return p;
      if (t == 315 && !tagEmpty) {
        ++techniqueDepth;
        if (my_stricmp(attrText[aProfile].c_str(), "GOOGLEEARTH") == 0) googleEarth = true;
      }
      if (t == End(315)) {
        if (techniqueDepth > 0) --techniqueDepth;
        googleEarth = false;
      }
      // All three conditions matter: the element has text, a technique is open, and that
      // technique's profile matched. The same element under another profile is ignored.
      if (t == 357 && !tagEmpty && techniqueDepth > 0 && googleEarth) collecting = true;
      if (t == End(357)) collecting = false;
      continue;
    }
    // Only a positive number sets the flag: "1" does, while "0" or a word such as "true" reads as
    // 0 and leaves it as it was. Nothing here ever clears it.
    if (collecting && std::atoi(dae::First_Word(segment).c_str()) > 0) profile->doubleSided = 1;
  }
  return Document_End();
}

// Reads one parameter, whose kind is settled by the first value element met: 1 to 4 for plain
// numbers, 5 for a surface, 6 for a sampler. While kind is 0 none has been seen; once it is set,
// later value elements are ignored.
int TRwdae::Add_Profile_Common_Newparam(tag_DAE_PROFILE_COMMON_NEWPARAM* np, int position) {
  bool semantic = false, values = false;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 57, 1);
    if (tagFound) {
      const int t = tagNumber;
      if (t == End(211)) return p;
      if (t == 278 && !tagEmpty && np->semantic.empty()) semantic = true;
      if (t == End(278)) semantic = false;
      if (t >= 88 && t <= 91 && !tagEmpty && np->kind == 0) {
        // The four numeric elements follow each other, so the kind comes from the number itself:
        // 88 gives 1 and 91 gives 4. The range tests here and for the end tags rely on that run
        // being unbroken.
        np->kind = t - 87;
        values = true;
      }
      if (t >= End(88) && t <= End(91)) values = false;
      if (t == 307 && np->kind == 0) {
        np->kind = 5;
        // The type belongs to the start tag just scanned, so it is taken before the nested reader
        // scans on.
        if (np->surfaceType.empty()) np->surfaceType = Take(aType);
        if (!tagEmpty) p = Add_Surface_Or_Sampler(np, p + 1, true);
      }
      if (t == 269 && np->kind == 0) {
        np->kind = 6;
        if (!tagEmpty) p = Add_Surface_Or_Sampler(np, p + 1, false);
      }
      continue;
    }
    if (semantic && np->semantic.empty()) {
      np->semantic = dae::First_Word(segment);
      semantic = false;
    } else if (values && np->kind) {
      int i = 0;
      For_Words(segment, [&](const char* s, const char* e) {
        np->values[i++] = Word_Float(s, e);
        // Returning false stops the word loop. With "1 2 3 4 5" the fourth word makes i equal 4
        // and the fifth is never stored, which keeps the writes inside the four places filled
        // here.
        return i < 4;
      });
      values = false;
    }
  }
  return Document_End();
}

// One reader for two elements of the same shape. The flag picks the scan context, the end tag to
// stop at, the child whose text is wanted, and the string that receives it.
int TRwdae::Add_Surface_Or_Sampler(tag_DAE_PROFILE_COMMON_NEWPARAM* np, int position, bool surface) {
  const int context = surface ? 58 : 59, own = surface ? 307 : 269, source = surface ? 118 : 289;
  std::string& slot = surface ? np->surfaceImage : np->samplerSource;
  bool collecting = false;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, context, 1);
    if (tagFound) {
      if (tagNumber == End(own)) return p;
      // A slot that is already filled is left alone, so the first source that gives a name is the
      // one kept.
      if (tagNumber == source && !tagEmpty && slot.empty()) collecting = true;
      if (tagNumber == End(source)) collecting = false;
      if (tagNumber == 86 && !tagEmpty) p = Skip_Element(40, 86, p + 1);
      if (tagNumber == 104 && !tagEmpty) p = Skip_Element(60, 104, p + 1);
      continue;
    }
    if (collecting) {
      slot = Dae_Unescape(dae::First_Word(segment));
      collecting = false;
    }
  }
  return Document_End();
}

int TRwdae::Add_Profile_Common_Technique(tag_DAE_PROFILE_COMMON_TECHNIQUE* technique, int position) {
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 33, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == End(315)) return p;
    // The code 1 to 4 is also the index into kContext and kOwn in Add_Shader_Element. The order of
    // the cases here and of both tables there must stay the same, or a shader would be scanned in
    // the wrong context and miss its own end tag.
    const int shader = t == 27 ? 1 : t == 53 ? 2 : t == 141 ? 3 : t == 221 ? 4 : 0;
    if (shader) {
      technique->shaders.push_back(std::make_unique<tag_DAE_SHADER_ELEMENT>());
      technique->shaders.back()->shader = shader;
      if (!tagEmpty) p = Add_Shader_Element(technique->shaders.back().get(), p + 1);
    } else if ((t == 13 || t == 86) && !tagEmpty) {
      p = Skip_Element(t == 13 ? 39 : 40, t, p + 1);
    }
    if (vexa_->errorCount) return p;
  }
  return Document_End();
}

int TRwdae::Add_Shader_Element(tag_DAE_SHADER_ELEMENT* shader, int position) {
  // Entry 0 only fills the place of "no shader"; the caller never passes it, as it creates entries
  // for codes 1 to 4 alone.
  static const int kContext[] = {0, 34, 35, 36, 37};
  static const int kOwn[] = {0, 27, 53, 141, 221};
  const int context = kContext[shader->shader], own = kOwn[shader->shader];
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, context, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == End(own)) return p;
    // At most one of the two becomes a slot number for a tag. Both stay -1 for end tags and
    // unknown elements, which then fall through without effect.
    int color = -1, number = -1;
    switch (t) {
      case 5: color = kAmbient; break;
      case 75: color = kDiffuse; break;
      case 82: color = kEmission; break;
      case 253: color = kReflective; break;
      case 290: color = kSpecular; break;
      case 340: color = kTransparent; break;
      case 113: number = kIndexOfRefraction; break;
      case 254: number = kReflectivity; break;
      case 283: number = kShininess; break;
      case 339: number = kTransparency; break;
      default: break;
    }
    // The opaque mode is an attribute of the element itself, so it is taken before the nested
    // reader moves on, and for an empty element too.
    if (color == kTransparent) shader->colors[kTransparent].opaque = Take(aOpaque);
    if (color >= 0 && !tagEmpty) {
      tag_DAE_COMMON_COLOR_OR_TEXTURE_TYPE& value = shader->colors[color];
      p = Add_Common_Color_Or_Texture_Type(&value, p + 1);
      // Only a literal colour (kind 1) marks the slot as present. A texture, or an element in
      // which nothing was read, leaves the mark unset.
      if (value.kind == 1) shader->colorPresent[color] = 1;
      if (color == kDiffuse && value.kind == 3) {
        // The diffuse texture is moved out to the shader itself. A moved-from string has no
        // guaranteed content, so both are cleared; the slot's kind stays 3.
        shader->diffuseTexture = std::move(value.texture);
        shader->diffuseTexcoord = std::move(value.texcoord);
        value.texture.clear();
        value.texcoord.clear();
      }
    } else if (number >= 0 && !tagEmpty) {
      p = Add_Common_Float_Or_ParamType(&shader->floats[number], p + 1);
      // Kind 4 means a number's text was reached. A reference to a parameter leaves the kind
      // alone, so the value is not marked as present.
      if (shader->floats[number].kind == 4) shader->floatPresent[number] = 1;
    }
  }
  return Document_End();
}

// Reads what stands inside a colour property and stops at the end of that child (48, 218 or 324),
// not of the property. The property's own end tag is then met by the loop in Add_Shader_Element,
// where it matches no slot.
int TRwdae::Add_Common_Color_Or_Texture_Type(tag_DAE_COMMON_COLOR_OR_TEXTURE_TYPE* value, int position) {
  bool collecting = false;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 51, 1);
    if (tagFound) {
      const int t = tagNumber;
      if (t == End(48) || t == End(218) || t == End(324)) return p;
      if (t == 48) {
        if (tagEmpty) return p;
        collecting = true;
      } else if (t == 324) {
        value->texture = Take(aTexture);
        value->texcoord = Take(aTexcoord);
        // A texture is described entirely by its attributes, so the kind is set at the start tag;
        // whatever the element contains is only passed on the way to its end.
        value->kind = 3;
        if (tagEmpty) return p;
      } else if (t == 218 && tagEmpty) {
        return p;
      }
      continue;
    }
    if (collecting) {
      value->kind = 1;
      // Fewer than four words leave the remaining components as they were: "0.8 0.8 0.8" writes
      // places 0 to 2 and does not touch place 3.
      int i = 0;
      For_Words(segment, [&](const char* s, const char* e) {
        value->color[i++] = Word_Float(s, e);
        return i < 4;
      });
      collecting = false;
    }
  }
  return Document_End();
}

int TRwdae::Add_Common_Float_Or_ParamType(tag_DAE_COMMON_FLOAT_OR_PARAM_TYPE* value, int position) {
  bool collecting = false;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 52, 1);
    if (tagFound) {
      const int t = tagNumber;
      if (t == End(88) || t == End(218)) return p;
      if (t == 88) {
        value->sid = Take(aSid);
        if (tagEmpty) return p;
        collecting = true;
      } else if (t == 218 && tagEmpty) {
        return p;
      }
      continue;
    }
    if (collecting) {
      value->kind = 4;
      For_Words(segment, [&](const char* s, const char* e) {
        value->value = Word_Float(s, e);
        // Stopping after one word keeps the first number of the text and ignores the rest.
        return false;
      });
      collecting = false;
    }
  }
  return Document_End();
}

int TRwdae::Add_Material(tag_DAE_MATERIAL* material, int position) {
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 18, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == End(195)) return p;
    if (t == 125) {
      // Only the first effect reference that carries a sid, name or url is kept. One with none of
      // the three leaves all of them empty, so the next may still fill them.
      if (material->effectSid.empty() && material->effectName.empty() && material->effectUrl.empty()) {
        material->effectSid = Take(aSid);
        material->effectName = Take(aName);
        material->effectUrl = Take(aUrl);
      }
      if (!tagEmpty)
        for (++p; Valid(p); ++p) {
          p = Get_DAE_Segment(p, 19, 0);
          if (tagFound && tagNumber == End(125)) break;
          if (tagFound && tagNumber == 86 && !tagEmpty) p = Skip_Element(40, 86, p + 1);
        }
    } else if ((t == 13 || t == 86) && !tagEmpty) {
      p = Skip_Element(t == 13 ? 39 : 40, t, p + 1);
    }
  }
  return Document_End();
}

// ---- geometries ------------------------------------------------------------------------

int TRwdae::Add_Geometry(tag_DAE_GEOMETRY* g, int position) {
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 10, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == End(kDaeGeometry)) return p;
    if (t == 57) {
      if (g && !g->hasConvexMesh) {
        g->hasConvexMesh = true;
        g->convexHullOf = Take(aConvexHullOf);
      }
      if (!tagEmpty) p = Skip_Element(11, 57, p + 1);
    } else if (t == 197) {
      tag_DAE_MESH* mesh = nullptr;
      if (g && !g->mesh) {
        g->mesh = std::make_unique<tag_DAE_MESH>();
        mesh = g->mesh.get();
        // Stored meshes are numbered in the order they are read. A repeated mesh in the same
        // geometry takes no number.
        mesh->serial = ++meshSerial;
      }
      // For a repeated mesh the pointer is null, and Add_Mesh then only finds the end tag.
      if (!tagEmpty) p = Add_Mesh(mesh, p + 1);
    } else if (t == 292) {
      if (g && !g->hasSpline) {
        g->hasSpline = true;
        g->splineClosed = attrClosed;
      }
      if (!tagEmpty) p = Skip_Element(13, 292, p + 1);
    } else if ((t == 13 || t == 86) && !tagEmpty) {
      p = Skip_Element(t == 13 ? 39 : 40, t, p + 1);
    }
    if (vexa_->errorCount) return p;
  }
  return Document_End();
}

int TRwdae::Add_Mesh(tag_DAE_MESH* mesh, int position) {
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 12, mesh != nullptr);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == End(197)) return p;
    // This comes before the test for a null mesh, so that tags inside an extra are never compared
    // with the mesh's own, whether or not the mesh is stored.
    if (t == 86 && !tagEmpty) {
      p = Skip_Element(40, 86, p + 1);
      continue;
    }
    if (!mesh) continue;
    if (t == 289) {
      mesh->sources.push_back(std::make_unique<tag_DAE_SOURCE>());
      tag_DAE_SOURCE* s = mesh->sources.back().get();
      s->id = Take(aId);
      s->name = Take(aName);
      if (!tagEmpty) p = Add_Source(s, p + 1);
    } else if (t == 351 && !tagEmpty) {
      // Only the first vertices element that gives an id or a position source is read; the
      // primitives of the mesh share that one set of positions.
      if (mesh->verticesId.empty() && mesh->positionSource.empty()) {
        mesh->verticesId = Take(aId);
        mesh->verticesName = Take(aName);
        p = Add_Vertices(mesh, p + 1);
      }
    } else if (t == 182 || t == 241 || t == 341) {
      // The three sorts of primitive differ only in their list and scan context. An entry is made
      // even for an empty element, with its count, name and material but no indexes.
      DaeList<tag_DAE_PRIMITIVE>& list = t == 182 ? mesh->lines : t == 241 ? mesh->polylists : mesh->triangles;
      list.push_back(std::make_unique<tag_DAE_PRIMITIVE>());
      tag_DAE_PRIMITIVE* prim = list.back().get();
      prim->count = attrInt[aCount];
      prim->name = Take(aName);
      prim->material = Take(aMaterial);
      if (!tagEmpty) p = Add_Primitive(prim, t == 182 ? 29 : t == 241 ? 30 : 31, t, p + 1);
    }
    if (vexa_->errorCount) return p;
  }
  return Document_End();
}

namespace {
// Values added to the end of a list, the list holding `most` at most: the
// list is sized to its room once, left unset, and filled through a pointer
// the reader keeps, instead of the vector's own steps a value; only a list
// that runs out of room grows. Close cuts the list to the values put.
template <class T>
class List_Fill {
public:
  struct Room {
    T* at;   // where the next value goes
    T* end;  // the end of the room; at == end: no room, nothing more fits
  };
  // The list must outlive the fill and must not be resized by anyone else meanwhile, since the
  // reader writes through bare pointers into it. A negative limit counts as 0.
  List_Fill(Dae_Numbers<T>& list, int64_t most) : list_(list), most_(std::max<int64_t>(most, 0)) {}
  // Starts after the values already held and offers all the capacity, so an earlier reserve is
  // used in full. A list with no capacity starts with no room, and the first value then goes
  // through More.
  Room Start() {
    const size_t held = list_.size();
    return Sized(held, std::max(list_.capacity(), held));
  }
  // Room past `at` where the room ran out, or none once the list is full.
  Room More(T* at) {
    const size_t held = size_t(at - list_.data());
    if (int64_t(held) >= most_) return {at, at};
    // Room at least doubles from a floor of 1024, cut to the limit by Sized: with a limit of 1500
    // an empty list gets 1024 places, then 1500, then no more.
    return Sized(held, std::max<size_t>(2 * held, 1024));
  }
  // Has to be called after the last value. Until then the list's size is its room, and the places
  // past the last value were never written.
  void Close(T* at) { list_.resize(size_t(at - list_.data())); }

private:
  // The list sized to `room` values (at most `most_`, at least the `held`
  // already put).
  Room Sized(size_t held, size_t room) {
    // The limit caps the room, but never below what is already held, so values put earlier are not
    // cut off. Resizing may move the storage, so the old pointers must be replaced by the returned
    // ones.
    room = std::max(size_t(std::min<int64_t>(int64_t(room), most_)), held);
    list_.resize(room);
    return {list_.data() + held, list_.data() + room};
  }
  Dae_Numbers<T>& list_;
  const int64_t most_;
};

// Reads the numbers of `text` into the list through `read` (For_Floats or
// For_Ints), keeping at most `most` in the list.
template <class T, class Read>
void Fill_List(Dae_Numbers<T>& list, int64_t most, std::string_view text, Read read) {
  // New values go after those already in the list, so a list whose text arrives in several runs is
  // filled by one call for each run.
  List_Fill<T> fill(list, most);
  auto room = fill.Start();
  T* at = room.at;
  T* end = room.end;
  read(text, [&](T value) {
    // The value in hand waits while the list grows and is then stored, so none is lost at the
    // boundary. Returning false ends the reading once the limit is reached.
    if (at == end) {
      room = fill.More(at);
      if (room.at == room.end) return false;
      at = room.at;
      end = room.end;
    }
    *at++ = value;
    return true;
  });
  fill.Close(at);
}

// Number lists are read in place while one of these lives.
struct Dae_Data_In_Place {
  explicit Dae_Data_In_Place(TRwdae& r) : reader(r) {}
  // Clearing the flag in the destructor covers every return path, so the scans of the calling
  // readers do not run with it still set.
  ~Dae_Data_In_Place() { reader.dataInPlace = false; }
  TRwdae& reader;
};
}  // namespace

// Reads one source: the first number array, then the accessor that says how the array is divided.
// The accessor counts only inside element 313, and parameters only inside the accessor.
int TRwdae::Add_Source(tag_DAE_SOURCE* source, int position) {
  bool collecting = false, technique = false, accessor = false;
  int64_t wanted = 0;
  Dae_Data_In_Place inPlace(*this);
  for (int p = position; Valid(p); ++p) {
    // Set anew before each scan, so that only text of the array is read in place. Such text
    // arrives in dataText, not in segment.
    dataInPlace = collecting;
    p = Get_DAE_Segment(p, 27, 1);
    if (tagFound) {
      const int t = tagNumber;
      if (t == End(289)) {
        // The count reported is that of the values really read, whatever the file's count
        // attribute claims.
        source->valueCount = int(source->values.size());
        return p;
      }
      if (t == 87 && !source->hasArray) {
        source->hasArray = true;
        source->arrayId = Take(aId);
        source->arrayName = Take(aName);
        // The count sizes nothing: the values are those the text holds, up to the count.
        wanted = attrIntGiven[aCount] ? attrInt[aCount] : INT32_MAX;
        // A count of zero or less reads nothing. A missing count stands as INT32_MAX, which means
        // no limit was given and also turns off the reserve below.
        collecting = !tagEmpty && wanted > 0;
      } else if (t == End(87)) {
        collecting = false;
      } else if (t == 313) {
        technique = !tagEmpty;
      } else if (t == End(313)) {
        technique = false;
      } else if (t == 1 && technique) {
        source->accessorSource = Take(aSource);
        source->accessorCount = attrInt[aCount];
        source->accessorOffset = attrInt[aOffset];
        // A missing stride means 1, while a stride written in the file is kept as it stands, even
        // 0.
        source->accessorStride = attrIntGiven[aStride] ? attrInt[aStride] : 1;
        accessor = !tagEmpty;
      } else if (t == End(1)) {
        accessor = false;
      } else if (t == 218 && accessor) {
        source->params.push_back(std::make_unique<tag_DAE_PARAM>());
        tag_DAE_PARAM* param = source->params.back().get();
        param->name = Take(aName);
        param->sid = Take(aSid);
        param->type = Take(aType);
        param->semantic = Take(aSemantic);
      } else if ((t == 315 || t == 13) && !tagEmpty) {
        p = Skip_Element(t == 315 ? 54 : 39, t, p + 1);
      }
      continue;
    }
    if (!collecting) continue;
    Dae_Numbers<float>& values = source->values;
    // Room for the count at once, but never for more words than the text
    // can hold: a number and its separator take two characters at least.
    if (values.empty() && wanted < INT32_MAX) {
      // Half the characters plus one is the most words a text can hold: "1 2 3" has 5 characters,
      // and 5 / 2 + 1 = 3. A count of a million over a run of 5000 characters therefore reserves
      // 2501 places.
      values.reserve(size_t(std::min<int64_t>(wanted, dataRunMost / 2 + 1)));
      // Must follow the reserve, because it is handed the address and size of the new storage.
      Model_Populate(values.data(), values.capacity() * sizeof(float));
    }
    // The limit applies to the whole list, not to one run: with a count of 6, a run of 4 numbers
    // followed by one of 5 leaves 6 values.
    Fill_List(values, wanted, dataText, [](std::string_view t, auto put) { For_Floats(t, put); });
  }
  // If the document ends inside the source, the values read so far are kept and counted.
  source->valueCount = int(source->values.size());
  return Document_End();
}

int TRwdae::Add_Vertices(tag_DAE_MESH* mesh, int position) {
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 28, 1);
    if (!tagFound) continue;
    if (tagNumber == End(351)) return p;
    // Only the first POSITION input is used; other inputs listed under the vertices are dropped.
    if (tagNumber == 121 && mesh->positionSource.empty() &&
        my_stricmp(attrText[aSemantic].c_str(), "POSITION") == 0)
      mesh->positionSource = Take(aSource);
    if (tagNumber == 86 && !tagEmpty) p = Skip_Element(40, 86, p + 1);
  }
  return Document_End();
}

// Reads lines, polylists and triangles alike: `context` selects the scan and `element` gives the
// end tag to stop at. The prim's count must already be set, as it caps the vcount list and sizes
// the reserve.
int TRwdae::Add_Primitive(tag_DAE_PRIMITIVE* prim, int context, int element, int position) {
  bool indexes = false, counts = false;
  // A vcount list holds no more than the polylist's count of entries.
  const int64_t countCap = prim->count >= 0 ? prim->count : 0;
  Dae_Data_In_Place inPlace(*this);
  for (int p = position; Valid(p); ++p) {
    dataInPlace = indexes || counts;
    p = Get_DAE_Segment(p, context, 1);
    if (tagFound) {
      const int t = tagNumber;
      if (t == End(element)) return p;
      if (t == 121) {
        prim->inputs.push_back(std::make_unique<tag_DAE_INPUT>());
        tag_DAE_INPUT* in = prim->inputs.back().get();
        in->semantic = Take(aSemantic);
        in->source = Take(aSource);
        in->offset = attrInt[aOffset];
        in->set = attrInt[aSet];
      } else if (t == 217) {
        indexes = !tagEmpty;
      } else if (t == End(217)) {
        indexes = false;
      } else if (t == 348) {
        counts = !tagEmpty;
      } else if (t == End(348)) {
        counts = false;
      } else if (t == 86 && !tagEmpty) {
        p = Skip_Element(40, 86, p + 1);
      }
      continue;
    }
    if (indexes) {
      if (prim->indexes.empty() && prim->count > 0) {
        // Three corners of every primitive, each one index per input offset,
        // within what the text can hold.
        int64_t stride = 1;
        // The stride is the highest input offset plus one, as inputs may share an offset. Offsets
        // 0, 1 and 2 give 3, so 100 primitives are expected to hold 100 * 3 * 3 = 900 indexes.
        for (const auto& in : prim->inputs) stride = std::max(stride, int64_t(in->offset) + 1);
        // The factor is held to 64 so that a huge offset in the file cannot overflow the product.
        // This is only a guess at the room; the list grows if the text holds more.
        const int64_t expected = int64_t(prim->count) * 3 * std::min<int64_t>(stride, 64);
        prim->indexes.reserve(size_t(std::min<int64_t>(expected, dataRunMost / 2 + 1)));
        Model_Populate(prim->indexes.data(), prim->indexes.capacity() * sizeof(prim->indexes[0]));
      }
      // There is no limit here, since a polygon may have more than three corners. Indexes of
      // several 217 elements in one primitive are joined in a single list.
      Fill_List(prim->indexes, INT64_MAX, dataText, [](std::string_view t, auto put) { For_Ints(t, put); });
    } else if (counts) {
      // One count per primitive, within what the text can hold.
      if (prim->vcounts.empty() && countCap > 0) {
        prim->vcounts.reserve(size_t(std::min<int64_t>(countCap, dataRunMost / 2 + 1)));
        Model_Populate(prim->vcounts.data(), prim->vcounts.capacity() * sizeof(prim->vcounts[0]));
      }
      Fill_List(prim->vcounts, countCap, dataText, [](std::string_view t, auto put) { For_Ints(t, put); });
    }
  }
  return Document_End();
}

// ---- visual scenes and nodes ------------------------------------------------------------

int TRwdae::Add_VisualScene(tag_DAE_VISUAL_SCENE* scene, int position) {
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 25, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == End(kDaeVisualScene)) return p;
    // An empty node makes no entry, here and among the children of a node.
    if (t == kDaeNode && !tagEmpty)
      p = Do_Add_Node(scene->nodes, p + 1);
    else if ((t == 13 || t == 86 || t == 85) && !tagEmpty)
      p = Skip_Element(t == 13 ? 39 : t == 86 ? 40 : 45, t, p + 1);
    if (vexa_->errorCount) return p;
  }
  return Document_End();
}

namespace {
// The matrix of one transformation, for column vectors; false for lookat and skew.
bool Transformation_Matrix(const tag_DAE_TRANSFORMATION& t, double m[4][4]) {
  const float* a = t.values;
  // The rotation and translation cases write only some of the entries and leave the rest as set
  // here.
  TGeometryPart::Matrix_Init(m);
  switch (t.kind) {
    case 2:
      // The sixteen values are read row by row, so values 3, 7 and 11 form the translation column.
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = a[4 * r + c];
      return true;
    case 3: {
      double x = a[0], y = a[1], z = a[2];
      // The axis from the file may have any length; the formula below gives a pure rotation only
      // for length 1.
      UnitVector(&x, &y, &z);
      // The file gives degrees. For the axis 0 0 1 and 90 degrees, c is 0, s and k are 1, and the
      // rows become (0, -1, 0), (1, 0, 0), (0, 0, 1), turning the x axis onto the y axis.
      const double angle = double(a[3]) * M_PI / 180.0, c = std::cos(angle), s = std::sin(angle), k = 1 - c;
      const double rows[3][3] = {{k * x * x + c, k * x * y - s * z, k * x * z + s * y},
                                 {k * x * y + s * z, k * y * y + c, k * y * z - s * x},
                                 {k * x * z - s * y, k * y * z + s * x, k * z * z + c}};
      for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) m[r][col] = rows[r][col];
      return true;
    }
    case 4:
      TGeometryPart::Init_Set_Matrix_Scale(m, a[0], a[1], a[2]);
      return true;
    case 6:
      m[0][3] = a[0];
      m[1][3] = a[1];
      m[2][3] = a[2];
      return true;
    default:
      return false;
  }
}
}  // namespace

// Reads one node and, by calling itself, the nodes below it, then combines the node's
// transformations into its matrix. The matrix is relative to the parent; no parent's matrix enters
// it.
int TRwdae::Do_Add_Node(DaeList<tag_DAE_NODE>& list, int position) {
  TVexaBase& v = *vexa_;
  if (depth >= kMaxNodeDepth) {
    // Nesting from the file is bounded: the reader's stack is not.
    if (!nestingRefused) {
      nestingRefused = 1;
      ++v.errorCount;
      v.aka_MessageBox("The nodes of this COLLADA document are nested too deeply to be read.",
                       "Collada File Read Aborted", MB_ICONWARNING);
    }
    return position;
  }
  list.push_back(std::make_unique<tag_DAE_NODE>());
  tag_DAE_NODE* node = list.back().get();
  node->id = Take(aId);
  node->name = Take(aName);
  node->sid = Take(aSid);
  node->type = Take(aType);
  ++depth;
  tag_DAE_TRANSFORMATION* current = nullptr;
  // The result starts as the document's end and changes only when the loop is left early, so a
  // node that is never closed needs no case of its own.
  int index = 0, result = Document_End();
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 44, 1);
    if (!tagFound) {
      if (current)
        For_Words(segment, [&](const char* s, const char* e) {
          // The index carries on across several runs of text in one transformation. Numbers past
          // the sixteenth are dropped, which keeps the writes within the matrix.
          if (index >= 16) return false;
          current->values[index++] = Word_Float(s, e);
          return true;
        });
      continue;
    }
    const int t = tagNumber;
    if (t == End(kDaeNode)) {
      result = p;
      break;
    }
    static const int kTransforms[] = {186, 196, 262, 274, 286, 338};  // lookat..translate
    int kind = 0;
    for (int k = 0; k < 6; ++k) {
      // The kind is the place in the table plus one: 262 stands third and gives 3, the rotation in
      // Transformation_Matrix. Reordering the table would change what each kind means there.
      if (t == kTransforms[k]) kind = k + 1;
      // Once a transformation is closed, text between elements no longer has a place to go.
      if (t == End(kTransforms[k])) current = nullptr;
    }
    if (kind && !tagEmpty) {
      node->transformations.push_back(std::make_unique<tag_DAE_TRANSFORMATION>());
      current = node->transformations.back().get();
      current->kind = kind;
      index = 0;
    } else if (t == 127) {
      node->instanceGeometries.push_back(std::make_unique<tag_DAE_INSTANCE_GEOMETRY>());
      tag_DAE_INSTANCE_GEOMETRY* ig = node->instanceGeometries.back().get();
      ig->sid = Take(aSid);
      ig->name = Take(aName);
      ig->url = Take(aUrl);
      if (!tagEmpty) p = Add_Instance_Geometry(ig, p + 1);
    } else if (t == 130) {
      node->instanceNodes.push_back(std::make_unique<tag_DAE_INSTANCE_NODE>());
      tag_DAE_INSTANCE_NODE* in = node->instanceNodes.back().get();
      in->sid = Take(aSid);
      in->name = Take(aName);
      in->url = Take(aUrl);
      if (!tagEmpty) p = Add_Instance_Node(in, p + 1);
    } else if (t == kDaeNode && !tagEmpty) {
      p = Do_Add_Node(node->children, p + 1);
    } else if (!tagEmpty && (t == 13 || t == 86 || t == 123 || t == 124 || t == 128)) {
      const int context = t == 13 ? 39 : t == 86 ? 40 : t == 123 ? 46 : t == 124 ? 47 : 49;
      p = Skip_Element(context, t, p + 1);
    }
    if (v.errorCount) {
      // Leaves by break, not return, so that the depth is counted down again below.
      result = p;
      break;
    }
  }
  --depth;
  // A node without transformations keeps the matrix it was created with, and after an error none
  // is computed.
  if (v.errorCount == 0 && !node->transformations.empty()) {
    TGeometryPart::Matrix_Init(node->matrix);
    // Goes from last to first because in COLLADA the transformation listed last acts on a point
    // first. With a translation listed before a rotation, points are rotated and then moved.
    for (auto it = node->transformations.rbegin(); it != node->transformations.rend(); ++it) {
      double t[4][4];
      // Kinds without a matrix stay in the node's list but add nothing to the product.
      if (Transformation_Matrix(**it, t)) TGeometryPart::Matrix_Multiply(node->matrix, t, node->matrix);
    }
  }
  return result;
}

int TRwdae::Add_Instance_Geometry(tag_DAE_INSTANCE_GEOMETRY* instance, int position) {
  // An inner element of the same number would otherwise end the read too early, so the open ones
  // are counted, beginning with the caller's.
  int nesting = 1;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 48, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == 127 && !tagEmpty) ++nesting;
    if (t == End(127) && --nesting < 1) return p;
    if (t == 18) {
      if (!instance->bindMaterial) {
        // The binding is created even for an empty element, as a list with no entries. A second
        // one is skipped by depth, so it cannot add materials to the first.
        instance->bindMaterial = std::make_unique<tag_DAE_BIND_MATERIAL>();
        if (!tagEmpty) p = Add_Bind_Material(instance->bindMaterial.get(), p + 1);
      } else if (!tagEmpty) {
        p = Skip_Element(53, 18, p + 1);
      }
    } else if (t == 86 && !tagEmpty) {
      p = Skip_Element(40, 86, p + 1);
    }
  }
  return Document_End();
}

int TRwdae::Add_Bind_Material(tag_DAE_BIND_MATERIAL* bind, int position) {
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 53, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == End(18)) return p;
    if (t == 313 && !tagEmpty) {
      // Goes through the common technique up to its end tag and keeps one entry for each 129
      // found, in file order and with duplicates. If the document ends inside it, the outer loop
      // stops as well.
      for (++p; Valid(p); ++p) {
        p = Get_DAE_Segment(p, 55, 1);
        if (!tagFound) continue;
        if (tagNumber == End(313)) break;
        if (tagNumber != 129) continue;
        bind->push_back(std::make_unique<tag_DAE_INSTANCE_MATERIAL>());
        tag_DAE_INSTANCE_MATERIAL* im = bind->back().get();
        im->sid = Take(aSid);
        im->name = Take(aName);
        im->target = Take(aTarget);
        im->symbol = Take(aSymbol);
        if (!tagEmpty) p = Skip_Element(56, 129, p + 1);
      }
    } else if ((t == 315 || t == 86) && !tagEmpty) {
      p = Skip_Element(t == 315 ? 54 : 40, t, p + 1);
    }
  }
  return Document_End();
}

// The instance is unnamed because nothing in the content is kept: the caller has already taken its
// sid, name and url. What remains is to find the matching end tag, counting nested elements of the
// same number.
int TRwdae::Add_Instance_Node(tag_DAE_INSTANCE_NODE*, int position) {
  int nesting = 1;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 50, 1);
    if (!tagFound) continue;
    if (tagNumber == 130 && !tagEmpty) ++nesting;
    if (tagNumber == End(130) && --nesting < 1) return p;
    if (tagNumber == 86 && !tagEmpty) p = Skip_Element(40, 86, p + 1);
  }
  return Document_End();
}
