// XGL materials, textures and the pictures carried inline as hexadecimal
// pixels.
#include <cstdlib>
#include <cstring>

#include "formats/mesh/xgl_internal.h"
#include "materials/materials_part.h"
#include "model/mystring.h"

namespace {
// Up to n floats from the comma-delimited tokens of text; missing ones keep
// their value.
void Read_Floats(char* text, float* out, int n) {
  // The text is cut up in place, so the segment cannot be read whole again afterwards. With n = 3,
  // "0.5,0.2" sets the first two floats and leaves the third alone.
  char* context = nullptr;
  char* token = my_strtok(text, ",", &context);
  for (int k = 0; k < n && token; ++k) {
    out[k] = my_atof_f(token);
    token = my_strtok(nullptr, ",", &context);
  }
}

// Whether the inline pixel data from `start` to `last` (inclusive) is exactly
// the size the picture needs; counted in 64 bits so no size from the file
// wraps.
bool Span_Fits(int start, int last, int kind, int width, int height) {
  // Checked before the product, since two negative sides would multiply to a positive size.
  if (width < 1 || height < 1) return false;
  // Each pixel takes 8 hex digits with alpha (kind 1) or 6 without. A 2 by 2 RGB picture needs 2 *
  // 2 * 6 = 24 characters, so data from 100 to 123 fits and data to 124 does not.
  int64_t need = int64_t(width) * int64_t(height) * (kind == 1 ? 8 : 6);
  return int64_t(last) - int64_t(start) + 1 == need;
}
}  // namespace

// A picture the document says is larger than any we hold is refused with a
// message before its data is looked at.
bool TRwxgl::Picture_Size_Ok(int width, int height) {
  // Only the upper limit is tested here; zero and negative sides pass and are refused by Span_Fits
  // and Get_InlineImage.
  if (width <= kMaxPictureSide && height <= kMaxPictureSide) return true;
  ++vexa_->errorCount;
  vexa_->Display_OutOfMemory_Msg64("XGL Texture Image", uint64_t(int64_t(width) * int64_t(height) * 4));
  return false;
}

// Text without a token gives a shared empty string instead of null, so callers can convert the
// result without a check. They must not write to it.
char* Xgl_First_Token(char* text, char** context) {
  static char empty[1] = {0};
  char* token = my_strtok(text, ",", context);
  return token ? token : empty;
}

// Appends a material to the node, then walks the element segment by segment, each starting one
// past the end of the last. The result is the position where reading stopped: the end of the
// closing tag, or Open_Element_End() when the element is never closed. If the node, start or
// record is not to be had, start comes back and nothing is read. The record is in the list before
// its values are read, so a material cut short keeps what it had by then.
int TRwxgl::Add_Material(int nodeIndex, int start, int id) {
  tag_XGL_NODE* node = Node(nodeIndex);
  if (!node || !Valid_Start(start)) return start;
  auto* mat = Add_Record<tag_XGL_MATERIAL>(&node->materials, "XGL Material List", "XGL Material");
  if (!mat) return start;
  mat->id = id;
  // Opaque unless an alpha value is read.
  mat->alpha = 1.0f;
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 4);
    if (tagFound && tagNumber == kXglMat + kXglClose) return end;
    if (tagEndsEnclosing) break;
    // Kept in a local because reading the value calls Get_XGL_Segment again, which refills the
    // shared segment and tag state.
    int kind = tagFound ? tagNumber : 0;
    // The range test relies on the tag numbers from kXglAmb to kXglShine being consecutive.
    if (kind >= kXglAmb && kind <= kXglShine && Data_Follows(end)) {
      end = Get_XGL_Segment(end + 1, 0);
      switch (kind) {
        case kXglAmb:
          Read_Floats(segment, mat->ambient, 3);
          break;
        case kXglDiff:
          Read_Floats(segment, mat->diffuse, 3);
          break;
        case kXglSpec:
          Read_Floats(segment, mat->specular, 3);
          break;
        case kXglEmiss:
          Read_Floats(segment, mat->emissive, 3);
          break;
        case kXglAlpha:
          Read_Floats(segment, &mat->alpha, 1);
          break;
        case kXglShine:
          Read_Floats(segment, &mat->shine, 1);
          break;
      }
    }
    p = end + 1;
  }
  return Open_Element_End();
}

// Reads a texture as a small state machine: an opening tag raises a flag, the next text segment is
// used according to the raised flags, and the closing tag drops the flag again. The Chosen flags
// are never lowered, so the first image source, environment mode and wrap mode in the element win
// over later ones.
int TRwxgl::Add_Texture(int nodeIndex, int start, int id) {
  tag_XGL_NODE* node = Node(nodeIndex);
  if (!node || !Valid_Start(start)) return start;
  auto* tex = Add_Record<tag_XGL_TEXTURE>(&node->textures, "XGL Texture List", "XGL Texture");
  if (!tex) return start;
  tex->id = id;
  // No reference yet; Find_Texture_Path follows only references of 0 or more.
  tex->imageRef = -1;
  bool imageChosen = false, modeChosen = false, wrapChosen = false, tcSeen = false, inTc = false;
  int pendingKind = 0, pendingWidth = 0, pendingHeight = 0;
  bool wantRgbaRef = false, wantRgbRef = false, inInclude = false, wantRef = false, wantRefType = false;
  bool wantBorder = false;
  bool wantTc[6] = {};
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 15);
    // The texture's own closing tag is let through, so that it returns its end below rather than
    // being taken for an unclosed element.
    if (tagEndsEnclosing && !(tagFound && tagNumber == kXglTexture + kXglClose)) break;
    if (tagFound) {
      int t = tagNumber;
      if (t == kXglTexture + kXglClose) return end;
      switch (t) {
        case kXglTextureRgba:
        case kXglTextureRgb:
          // Inline pixels, a reference to a shared image and an include buffer compete for the
          // same flag, so a texture has one image source at most.
          if (!imageChosen) {
            imageChosen = true;
            pendingKind = t == kXglTextureRgba ? 1 : 2;
            pendingWidth = tagWidth;
            pendingHeight = tagHeight;
            if (!Picture_Size_Ok(pendingWidth, pendingHeight)) return end;
          }
          break;
        case kXglTextureRgba + kXglClose:
        case kXglTextureRgb + kXglClose:
          pendingKind = pendingWidth = pendingHeight = 0;
          break;
        case kXglTextureRgbaRef:
        case kXglTextureRgbRef:
          if (!imageChosen) {
            imageChosen = true;
            (t == kXglTextureRgbaRef ? wantRgbaRef : wantRgbRef) = true;
          }
          break;
        case kXglTextureRgbaRef + kXglClose:
          wantRgbaRef = false;
          break;
        case kXglTextureRgbRef + kXglClose:
          wantRgbRef = false;
          break;
        case kXglIncludeTextureBuffer:
          if (!imageChosen) {
            imageChosen = true;
            inInclude = true;
          }
          break;
        case kXglIncludeTextureBuffer + kXglClose:
          inInclude = false;
          break;
        case kXglRef:
          // REF and REFTYPE count only inside the include buffer that was chosen as the image
          // source.
          wantRef = inInclude;
          break;
        case kXglRef + kXglClose:
          wantRef = false;
          break;
        case kXglRefType:
          wantRefType = inInclude;
          break;
        case kXglRefType + kXglClose:
          wantRefType = false;
          break;
        case kXglReplace:
        case kXglModulate:
        case kXglDecal:
          if (!modeChosen) {
            modeChosen = true;
            tex->envMode = t == kXglReplace ? 1 : t == kXglModulate ? 0 : 2;
          }
          break;
        case kXglRepeat:
        case kXglClamp:
          if (!wrapChosen) {
            wrapChosen = true;
            tex->wrapMode = t == kXglRepeat ? 0 : 1;
          }
          break;
        case kXglTextureBorderColor:
          wantBorder = true;
          break;
        case kXglTextureBorderColor + kXglClose:
          wantBorder = false;
          break;
        case kXglTcTransform:
          if (!tcSeen) {
            tcSeen = true;
            inTc = true;
          }
          break;
        case kXglTcTransform + kXglClose:
          inTc = false;
          break;
        default:
          // Maps the tag to its slot in tcTransform by its distance from kXglSs, which needs the
          // six tags to be numbered consecutively; the closing tags are the same numbers moved up
          // by kXglClose.
          if (t >= kXglSs && t <= kXglCt) wantTc[t - kXglSs] = true;
          if (t >= kXglSs + kXglClose && t <= kXglCt + kXglClose) wantTc[t - kXglClose - kXglSs] = false;
          break;
      }
    } else if (segment[0] && segment[0] != '<') {
      // Pixel data is passed on by its position in the document, p to end, not through segment.
      // Clearing pendingKind afterwards, even when the size did not match, means only the first
      // text after the tag can be the picture.
      if (!tex->path[0] && pendingKind && pendingWidth >= 1 && pendingHeight >= 1) {
        if (Span_Fits(p, end, pendingKind, pendingWidth, pendingHeight)) {
          tex->kind = pendingKind;
          Get_InlineImage(tex->path, sizeof tex->path, p, pendingKind, pendingWidth, pendingHeight);
        }
        pendingKind = 0;
      } else {
        char* context = nullptr;
        char* token = Xgl_First_Token(segment, &context);
        if (wantRef || wantRefType) {
          wantRef = wantRefType = false;  // picture files named by the document are never opened
        } else if (wantRgbaRef || wantRgbRef) {
          // Kinds 3 and 4 mark a reference to an RGBA or RGB image; it is resolved to a path
          // later, in Find_Texture_Path.
          tex->kind = wantRgbaRef ? 3 : 4;
          tex->imageRef = std::atoi(token);
          wantRgbaRef = wantRgbRef = false;
        } else if (wantBorder) {
          for (int k = 0; k < 4 && token; ++k) {
            tex->borderColor[k] = my_atof_f(token);
            token = my_strtok(nullptr, ",", &context);
          }
          wantBorder = false;
        } else if (inTc) {
          for (int k = 0; k < 6; ++k)
            if (wantTc[k]) {
              tex->tcTransform[k] = my_atof_f(token);
              wantTc[k] = false;
            }
        }
      }
    }
    p = end + 1;
  }
  return Open_Element_End();
}

// Stores a shared RGB image that textures refer to by ID. The size is tested before the record is
// made, so a refused picture leaves none behind.
int TRwxgl::Add_TextureRgb(int nodeIndex, int start, int id, int width, int height) {
  tag_XGL_NODE* node = Node(nodeIndex);
  if (!node || !Valid_Start(start)) return start;
  if (!Picture_Size_Ok(width, height)) return start;
  auto* image = Add_Record<tag_XGL_IMAGE>(&node->rgbImages, "XGL RGB Texture List", "XGL RGB Texture");
  if (!image) return start;
  image->id = id;
  bool first = true;
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 14);
    if (tagFound && tagNumber == kXglTextureRgb + kXglClose) return end;
    if (tagEndsEnclosing) break;
    if (!tagFound && first && segment[0] && segment[0] != '<') {
      // Used up by the first text whether or not its length fits, so later text is never tried;
      // the record then stays with its path unset.
      first = false;
      if (!image->path[0] && Span_Fits(p, end, 2, width, height))
        Get_InlineImage(image->path, sizeof image->path, p, 2, width, height);
    }
    p = end + 1;
  }
  return Open_Element_End();
}

// The RGBA counterpart of Add_TextureRgb: it has a list of its own, and its data must hold 8
// characters a pixel.
int TRwxgl::Add_TextureRgba(int nodeIndex, int start, int id, int width, int height) {
  tag_XGL_NODE* node = Node(nodeIndex);
  if (!node || !Valid_Start(start)) return start;
  if (!Picture_Size_Ok(width, height)) return start;
  auto* image = Add_Record<tag_XGL_IMAGE>(&node->rgbaImages, "XGL RGBA Texture List", "XGL RGBA Texture");
  if (!image) return start;
  image->id = id;
  bool first = true;
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 13);
    if (tagFound && tagNumber == kXglTextureRgba + kXglClose) return end;
    if (tagEndsEnclosing) break;
    if (!tagFound && first && segment[0] && segment[0] != '<') {
      first = false;
      if (!image->path[0] && Span_Fits(p, end, 1, width, height))
        Get_InlineImage(image->path, sizeof image->path, p, 1, width, height);
    }
    p = end + 1;
  }
  return Open_Element_End();
}

// The last check before Embed_Picture fills in the path. Only a 260-byte path buffer is accepted;
// any other size returns without a message.
void TRwxgl::Get_InlineImage(char* path, int size, int start, int kind, int width, int height) {
  if (!path || size != 260 || (kind != 1 && kind != 2) || width < 1 || height < 1 || !Valid_Start(start)) return;
  if (!Picture_Size_Ok(width, height)) return;
  Embed_Picture(path, size, start, kind, width, height);
}

// ---- lookups for a chunk's layer
// -------------------------------------------------------------

template <class R>
R* TRwxgl::Last_With_Id(TMy_Pointer_List* list, int id) {
  // When an ID occurs twice the later record wins. Short lists are scanned from the back; longer
  // ones get a map from ID to record, kept per list.
  const int count = list ? list->GetCount() : 0;
  if (count <= 16) {
    for (int i = count - 1; i >= 0; --i) {
      auto* r = static_cast<R*>(list->GetItem(i));
      if (r && r->id == id) return r;
    }
    return nullptr;
  }
  Id_Index& index = idIndexes_[list];
  // The map is rebuilt when the list's length has changed, so records added between lookups are
  // found. A record's ID must be set before the list is searched, as a later change would not
  // alter the length.
  if (index.count != count) {
    index.byId.clear();
    // Filled front to back so that a later duplicate overwrites an earlier one, the same answer as
    // the backward scan.
    for (int i = 0; i < count; ++i)
      if (auto* r = static_cast<R*>(list->GetItem(i))) index.byId[r->id] = r;
    index.count = count;
  }
  auto it = index.byId.find(id);
  return it == index.byId.end() ? nullptr : static_cast<R*>(it->second);
}

// Looks in the mesh's node first and then in each parent, so a nearer definition hides one with
// the same ID further up. The guard bounds the climb by the node count, so a loop among the
// parents cannot hang it.
tag_XGL_MATERIAL* TRwxgl::Find_Material(int meshNode, int id) {
  int guard = 0;
  for (int n = meshNode; n >= 0 && guard <= NodeCount(); ++guard) {
    tag_XGL_NODE* node = Node(n);
    if (!node) break;
    if (auto* m = Last_With_Id<tag_XGL_MATERIAL>(node->materials, id)) return m;
    n = node->parent;
  }
  return nullptr;
}

// Finds the nearest texture with this ID, then its picture: an inline path first, else the image
// it refers to. The nearest match settles the answer; if it has no picture the result is null, and
// no texture further up is tried.
const char* TRwxgl::Find_Texture_Path(int meshNode, int id) {
  int guard = 0;
  for (int n = meshNode; n >= 0 && guard <= NodeCount(); ++guard) {
    tag_XGL_NODE* node = Node(n);
    if (!node) break;
    if (auto* t = Last_With_Id<tag_XGL_TEXTURE>(node->textures, id)) {
      if (t->path[0]) return t->path;
      if ((t->kind == 3 || t->kind == 4) && t->imageRef >= 0) {
        int guard2 = 0;
        // The image search starts at the node holding the texture, not at the mesh, so an image
        // defined only below that node is not seen.
        for (int k = n; k >= 0 && guard2 <= NodeCount(); ++guard2) {
          tag_XGL_NODE* holder = Node(k);
          if (!holder) break;
          TMy_Pointer_List* images = t->kind == 3 ? holder->rgbaImages : holder->rgbImages;
          if (auto* image = Last_With_Id<tag_XGL_IMAGE>(images, t->imageRef))
            return image->path[0] ? image->path : nullptr;
          k = holder->parent;
        }
      }
      return nullptr;
    }
    n = node->parent;
  }
  return nullptr;
}

// A material that is not found leaves the layer's colours as they were, and the texture is still
// looked up on its own.
void TRwxgl::Apply_Material_And_Texture(tag_DXF_LAYER* layer, int meshNode, int matRef, int texRef, int hasTc) {
  if (!layer) return;
  tag_LAYERDATA* ld = &layer->origLD;
  if (tag_XGL_MATERIAL* m = Find_Material(meshNode, matRef)) {
    float diffuse[3], emissive[3], ambient[3], specular[3];
    std::memcpy(diffuse, m->diffuse, sizeof diffuse);
    std::memcpy(emissive, m->emissive, sizeof emissive);
    std::memcpy(ambient, m->ambient, sizeof ambient);
    std::memcpy(specular, m->specular, sizeof specular);
    vexa_->Materials().Set_Layer_Attribute_diffuseRGB(ld, diffuse);
    vexa_->Materials().Set_Layer_Attribute_emissiveRGB(ld, emissive);
    vexa_->Materials().Set_Layer_Attribute_ambientRGB(ld, ambient);
    vexa_->Materials().Set_Layer_Attribute_specularRGB(ld, specular);
    // XGL gives opacity and the layer takes transparency: an alpha of 0.25 becomes 0.75, and the
    // default of 1 becomes 0.
    vexa_->Materials().Set_Layer_Attribute_transparency1(ld, 1.0f - m->alpha);
    // Scales the exponent by 128, so a shine of 64 is stored as 0.5.
    ld->shininess = m->shine / 128.0f;
  }
  if (hasTc && texRef != kXglNoTextureRef)
    if (const char* path = Find_Texture_Path(meshNode, texRef)) vexa_->Materials().Set_Layer_Attribute_TextureName(ld, path);
}
