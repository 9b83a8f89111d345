// The mesh of one DirectX frame: vertices and faces, normals, texture
// coordinates, the material list and its materials. An elevation grid's
// vertices and quads arrive through the two grid callbacks at the end.
#include <cstring>

#include "app/vexabase.h"
#include "formats/animation/rwdirectx.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"

// The same test the texture and normal lists make, so corners pair up.
bool TRwdirectx::Quads_In(tag_DXF_DATA* c) const { return Is_Mesh(c) && c->quadCount != 0; }

// One face of a mesh or normals list: its corner count and corners, then
// "," when more follow, else ";". A quad goes out from its fourth corner:
// readers take the corners the other way round (the points are in a
// left-handed frame) and split a quad from their first to their third,
// here the diagonal its halves share.
void TRwdirectx::Write_Face(uint64_t stream, int indent, int n, const int64_t* corners, bool more) {
  // Corners 10, 11, 12, 13 go out as 13, 10, 11, 12, so a split from first to third runs between
  // 13 and 11. A triangle keeps its order, and its unused fourth slot is 0.
  const int64_t idx[4] = {n == 4 ? corners[3] : corners[0], n == 4 ? corners[0] : corners[1],
                          n == 4 ? corners[1] : corners[2], n == 4 ? corners[2] : 0};
  if (textMode_) {
    const char* end = more ? "," : ";";
    if (n == 4)
      Line(stream, indent, "4;%lld,%lld,%lld,%lld;%s", (long long)idx[0], (long long)idx[1], (long long)idx[2],
           (long long)idx[3], end);
    else
      Line(stream, indent, "3;%lld,%lld,%lld;%s", (long long)idx[0], (long long)idx[1], (long long)idx[2], end);
    return;
  }
  // Binary faces carry the corner count in front of the corners. Only n + 1 values are written, so
  // a triangle sends four and the padding in d[4] stays out of the list.
  const uint32_t d[5] = {uint32_t(n), uint32_t(idx[0]), uint32_t(idx[1]), uint32_t(idx[2]),
                         uint32_t(n == 4 ? idx[3] : 0)};
  Write_DWords(stream, d, uint32_t(n + 1));
}

// An active elevation grid is written through one layer, its proxy. The mesh, texture coordinate
// and material writers all ask here, so that the other layers don't repeat the grid.
bool TRwdirectx::Is_Grid_Layer(const tag_DXF_LAYER* layer) const {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  return m->demActive && m->currentGrid && m->currentGrid->proxyLayer == layer;
}

// Counts first, then writes vertices, faces, normals, texture coordinates and materials in that
// order. The counts must be known beforehand because they stand ahead of their lists and decide
// which entry gets the closing ";" in text.
void TRwdirectx::Write_Mesh(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent) {
  TVexaBase& v = *vexa_;
  const bool grid = v.currentModel->demActive != 0;
  if (grid && !Is_Grid_Layer(layer)) return;
  const bool quads = v.set.out.quadFace != 0;
  // listLength is the number of integers in the binary face list. It starts at 1 for the face
  // count, which is the first integer of that same list.
  int64_t vertices = 0, faces = 0, listLength = 1;
  Grid_Walk walk;
  if (grid) {
    if (!Make_Grid_Walk(v, &walk)) return;
    // A grid of 4 columns and 3 rows has 12 vertices and 3 x 2 = 6 quads. Each quad takes five
    // integers, its corner count and four corners, so listLength becomes 1 + 30 = 31.
    vertices = walk.Co * walk.Ro;
    faces = (walk.Co - 1) * (walk.Ro - 1);
    listLength += 5 * faces;
  } else {
    // Counted by the same walk that writes them, so the counts always match.
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      // With texture coordinates the vertices are the distinct entries of the chunk's UV list,
      // each a position with its own u and v, rather than the chunk's plain vertices. A chunk
      // whose list is not sorted adds none.
      vertices += layerUV_ ? (Chunk_Extra(c).uvListSort ? Chunk_Extra(c).uvListGroups : 0) : c->vertexCount;
      For_Written_Faces(c, quads && Quads_In(c), [&](int, const int*, int n) {
        ++faces;
        // One integer for the corner count plus the corners: a triangle adds 4 and a quad 5.
        listLength += 1 + n;
        return true;
      });
    });
  }
  // Leaving before Open_Block keeps an empty mesh out of the file altogether, with no block to
  // close.
  if (!vertices || !faces) return;
  char name[300];
  Mesh_Name(oneObject ? oneObjectName : layer->outName, name, sizeof name);
  Open_Block(stream, indent, "Mesh", name);

  const char* vp = v.vertOutFormatStr;
  if (textMode_) {
    Line(stream, indent + 1, "%lld;", static_cast<long long>(vertices));
  } else {
    const uint32_t n = uint32_t(vertices);
    Write_Token_IntegerList(stream, &n, 1);
    // The list head states how many floats follow, three per vertex, so the loops below have to
    // deliver exactly `vertices` points.
    Write_List_Head(stream, kFloatList, uint64_t(vertices) * 3);
  }
  int64_t written = 0;
  // Scales one point and writes it with y and z exchanged, as the normals are, so both share one
  // frame. `written` runs on across chunks, so only the mesh's last vertex ends in ";".
  auto vertex = [&](const tag_FVECTOR& p) {
    tag_FVECTOR s;
    v.Io().Scale_FVector_By_OutFactor(&s, &p);
    ++written;
    if (textMode_) {
      Line(stream, indent + 1, "%s; %s; %s;%s", Num(2, vp, s.x), Num(3, vp, s.z), Num(4, vp, s.y),
           written < vertices ? "," : ";");
    } else {
      const float f[3] = {float(s.x), float(s.z), float(s.y)};
      Write_Floats(stream, f, 3);
    }
  };
  if (grid) {
    // Write_DirectX_Vertex reads these three fields to indent its lines and to find the last
    // vertex, so they must be set before the grid output starts. They are set afresh for the faces
    // below.
    gridCounter_ = 0;
    gridTotal_ = uint64_t(vertices);
    gridIndent_ = indent + 1;
    v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  } else {
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      if (layerUV_) {
        for (int i = 0; i < Chunk_Extra(c).uvListGroups && Chunk_Extra(c).uvListSort && !Failed(); ++i) {
          // Entries go out in list order, which Write_MeshTextureCoords repeats, so the pair at
          // position i belongs to the vertex at position i.
          const tag_VERTUV* e = Uv_Distinct(c)[i];
          tag_FVECTOR p{};
          p.x = e->x;
          p.y = e->y;
          p.z = e->z;
          vertex(p);
        }
        return;
      }
      for (int i = 0; i < c->vertexCount && !Failed(); ++i) vertex(*Get_Vertex(c->vertexs, i));
    });
  }
  if (Failed()) return;

  if (textMode_) {
    Line(stream, indent + 1, "%lld;", static_cast<long long>(faces));
  } else {
    // The face count belongs inside the integer list here, so the head comes first and the count
    // follows as its first value. The vertex count above is a separate list of its own.
    Write_List_Head(stream, kIntegerList, uint64_t(listLength));
    const uint32_t n = uint32_t(faces);
    Write_DWords(stream, &n, 1);
  }
  if (grid) {
    gridCounter_ = 0;
    gridTotal_ = uint64_t(faces);
    gridIndent_ = indent + 1;
    v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  } else {
    // Chunk indices start at 0 in each chunk, while the file has one vertex list for the layer;
    // base is the number of vertices written by earlier chunks. After a chunk of 8 vertices,
    // corner 3 of the next one becomes 11.
    int64_t base = 0, done = 0;
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c) || Failed()) return;
      const tag_VERTUV* corners = layerUV_ ? Uv_Corners(c) : nullptr;
      // `at` numbers the corners in the order the faces are walked, the order the UV corner list
      // is read in. Walking with another quad choice than the list was built with would shift
      // every later corner.
      int64_t at = 0;
      For_Written_Faces(c, quads && Quads_In(c), [&](int, const int* k, int n) {
        int64_t idx[4];
        for (int j = 0; j < n; ++j) {
          if (layerUV_)
            idx[j] = corners && at < Chunk_Extra(c).uvListCount ? corners[at].index : 0;
          else
            idx[j] = k[j];
          if (layerUV_) ++at;
          idx[j] += base;
        }
        Write_Face(stream, indent + 1, n, idx, ++done < faces);
        return !Failed();
      });
      // This must add the same amount per chunk as the vertex count above, or the faces of later
      // chunks would point at the wrong vertices.
      base += layerUV_ ? (Chunk_Extra(c).uvListSort ? Chunk_Extra(c).uvListGroups : 0) : c->vertexCount;
    });
  }
  if (Failed()) return;
  // A grid gets no normals block, and it gets texture coordinates only when its layer names a
  // texture.
  if (normals_ && !grid) {
    Write_BlankLine(stream);
    Write_MeshNormals(stream, layer, first, faces, listLength, indent + 1);
  }
  const bool gridTexture = grid && layer->origLD.textureName[0];
  if ((layerUV_ && !grid) || gridTexture) {
    Write_BlankLine(stream);
    Write_MeshTextureCoords(stream, layer, first, vertices, indent + 1);
  }
  Write_BlankLine(stream);
  Write_MeshMaterialList(stream, layer, first, faces, indent + 1);
  Close_Block(stream, indent);
}

// Writes the distinct normals and then one face of normal indices for each mesh face. The caller's
// faces and listLength fit here because both lists walk the same faces with the same number of
// corners; only the index values differ.
void TRwdirectx::Write_MeshNormals(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int64_t faces,
                                   int64_t listLength, int indent) {
  TVexaBase& v = *vexa_;
  int64_t count = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (Is_Mesh(c) && Chunk_Extra(c).vertNormSort) count += Chunk_Extra(c).vertNormGroups;
  });
  // Without any sorted normals the block is left out entirely.
  if (!count) return;
  Open_Block(stream, indent, "MeshNormals", nullptr);
  if (textMode_) {
    Line(stream, indent + 1, "%lld;", static_cast<long long>(count));
  } else {
    const uint32_t n = uint32_t(count);
    Write_Token_IntegerList(stream, &n, 1);
    Write_List_Head(stream, kFloatList, uint64_t(count) * 3);
  }
  const char* np = v.normOutFormatStr;
  int64_t written = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh(c) || !Chunk_Extra(c).vertNormSort) return;
    for (int i = 0; i < Chunk_Extra(c).vertNormGroups && !Failed(); ++i) {
      // Normals are directions, so they skip the output scaling the vertices get, but their axes
      // are exchanged in the same way.
      const tag_VERTNORM* e = Normal_Distinct(c)[i];
      ++written;
      if (textMode_) {
        Line(stream, indent + 1, "%s; %s; %s;%s", Num(2, np, e->x), Num(3, np, e->z), Num(4, np, e->y),
             written < count ? "," : ";");
      } else {
        const float f[3] = {e->x, e->z, e->y};
        Write_Floats(stream, f, 3);
      }
    }
  });
  if (textMode_) {
    Line(stream, indent + 1, "%lld;", static_cast<long long>(faces));
  } else {
    Write_List_Head(stream, kIntegerList, uint64_t(listLength));
    const uint32_t n = uint32_t(faces);
    Write_DWords(stream, &n, 1);
  }
  const bool quads = v.set.out.quadFace != 0;
  int64_t base = 0, done = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh(c) || Failed()) return;
    const tag_VERTNORM* corners = Normal_Corners(c);
    int64_t at = 0;
    For_Written_Faces(c, quads && Quads_In(c), [&](int, const int*, int n) {
      int64_t idx[4] = {};
      // `at` advances with every corner, even past the end of the list, so that it stays in step
      // with the walk. The list's indices are local to the chunk, and base moves them into the
      // joined list.
      for (int j = 0; j < n; ++j, ++at) idx[j] = base + (corners && at < Chunk_Extra(c).vertNormCount ? corners[at].index : 0);
      Write_Face(stream, indent + 1, n, idx, ++done < faces);
      return !Failed();
    });
    // Grows only by the normals the loop above wrote for this chunk: groups of 5 and 7 give bases
    // 0 and 5.
    if (Chunk_Extra(c).vertNormSort) base += Chunk_Extra(c).vertNormGroups;
  });
  Close_Block(stream, indent);
}

// Writes one pair per vertex, so `count` has to be the vertex count Write_Mesh put at the head of
// the mesh.
void TRwdirectx::Write_MeshTextureCoords(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int64_t count,
                                         int indent) {
  TVexaBase& v = *vexa_;
  const bool grid = v.currentModel->demActive != 0;
  if (!count || (grid && (!Is_Grid_Layer(layer) || !layer->origLD.textureName[0]))) return;
  if (textMode_) {
    // The text header is written directly here instead of by Open_Block; Close_Block ends the
    // block in both modes.
    Line(stream, indent, "MeshTextureCoords  {");
    Line(stream, indent + 1, "%lld;", static_cast<long long>(count));
  } else {
    Open_Block(stream, indent, "MeshTextureCoords", nullptr);
    const uint32_t n = uint32_t(count);
    Write_Token_IntegerList(stream, &n, 1);
    Write_List_Head(stream, kFloatList, uint64_t(count) * 2);
  }
  const char* tp = v.uvOutFormatStr;
  int64_t written = 0;
  auto pair = [&](double u, double w) {
    ++written;
    if (textMode_) {
      Line(stream, indent + 1, "%s; %s;%s", Num(2, tp, u), Num(3, tp, w), written < count ? "," : ";");
    } else {
      const float f[2] = {float(u), float(w)};
      Write_Floats(stream, f, 2);
    }
  };
  if (grid) {
    // The grid output's own walk, so that each pair meets its vertex.
    Grid_Walk walk;
    // Pairs go row by row with the columns innermost. V is turned over, so a post at 0.25 is
    // written as 0.75, while the mesh branch below writes its stored v unchanged.
    if (Make_Grid_Walk(v, &walk))
      for (int64_t j = 0; j < walk.Ro && !Failed(); ++j)
        for (int64_t k = 0; k < walk.Co && !Failed(); ++k) pair(walk.U(walk.Col(k)), 1.0 - walk.V(walk.Row(j)));
  } else {
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c) || !Chunk_Extra(c).uvListSort) return;
      for (int i = 0; i < Chunk_Extra(c).uvListGroups && !Failed(); ++i) pair(Uv_Distinct(c)[i]->u, Uv_Distinct(c)[i]->v);
    });
  }
  Close_Block(stream, indent);
}

// Gives each face a material index, then writes the materials themselves. A separate layer has one
// material and index 0 throughout; a single merged object lists one material for each layer whose
// outputIndex is not negative.
void TRwdirectx::Write_MeshMaterialList(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int64_t faces,
                                        int indent) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int64_t materials = 1;
  if (oneObject) {
    materials = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->outputIndex >= 0) ++materials;
  }
  Open_Block(stream, indent, "MeshMaterialList", nullptr);
  if (textMode_) {
    Line(stream, indent + 1, "%lld;", static_cast<long long>(materials));
    Line(stream, indent + 1, "%lld;", static_cast<long long>(faces));
  } else {
    // The two counts sit in the same binary list as the indices, hence the 2: twelve faces make a
    // list of 14 integers.
    Write_List_Head(stream, kIntegerList, uint64_t(faces) + 2);
    const uint32_t d[2] = {uint32_t(materials), uint32_t(faces)};
    Write_DWords(stream, d, 2);
  }
  int64_t done = 0;
  // Writes one index and counts it in `done`, which both picks the final ";" and tells the loop at
  // the end how many faces still lack an index. It returns false after a failed write, so that the
  // face walk stops.
  auto index = [&](int64_t material) {
    ++done;
    if (textMode_) {
      Line(stream, indent + 1, "%lld%s", static_cast<long long>(material), done < faces ? "," : ";");
    } else {
      const uint32_t d = uint32_t(material);
      Write_DWords(stream, &d, 1);
    }
    return !Failed();
  };
  if (oneObject) {
    // Only the first mesh chunk is walked for surface numbers.
    tag_DXF_DATA* c = first;
    while (c && !Is_Mesh(c)) c = c->next;
    if (c)
      For_Written_Faces(c, v.set.out.quadFace && Quads_In(c), [&](int i, const int*, int) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        // The test on `done` comes first, so no index beyond the declared face count is written. A
        // missing face or a negative surface falls back to material 0.
        return done < faces && index(f && f->surface >= 0 ? f->surface : 0);
      });
  }
  // Every face has its index, whatever the merged chunk held.
  while (done < faces && !Failed()) index(0);
  // An index names a material by its position in the block, so the layers are taken in list order
  // under the same outputIndex test as the count above. Changing one loop without the other would
  // break the declared number.
  if (oneObject) {
    for (tag_DXF_LAYER* l = m->firstLayer; l && !Failed(); l = l->next)
      if (l->outputIndex >= 0) Write_Material(stream, l, indent + 1);
  } else {
    Write_Material(stream, layer, indent + 1);
  }
  Close_Block(stream, indent);
}

void TRwdirectx::Write_Material(uint64_t stream, tag_DXF_LAYER* layer, int indent) {
  TVexaBase& v = *vexa_;
  const bool grid = v.currentModel->demActive != 0;
  if (grid && !Is_Grid_Layer(layer)) return;
  const tag_LAYERDATA& ld = layer->origLD;
  // A grid is textured when its layer names a texture, a mesh when it carries texture coordinates.
  // In a merged object layerUV_ covers all layers at once, so each layer must also have texels and
  // a texture name of its own.
  bool textured = grid ? ld.textureName[0] != 0 : layerUV_ != 0;
  if (oneObject) textured = textured && layer->hasTexels && ld.textureName[0];
  char name[300];
  Material_Name(layer->outName, name, sizeof name);
  Write_BlankLine(stream);
  Open_Block(stream, indent, "Material", name);
  float face[3] = {ld.diffuseRGB[0], ld.diffuseRGB[1], ld.diffuseRGB[2]};
  // Under whiteBaseOut a textured material gets a white face colour, so that the layer's diffuse
  // colour does not tint the picture.
  if (v.set.out.whiteBaseOut && textured) face[0] = face[1] = face[2] = 1.0f;
  // The order is fixed by the Material template: face colour with opacity, power, specular colour,
  // emissive colour. Transparency 0.25 becomes opacity 0.75, and shininess 0.5 becomes power 64.
  const float values[11] = {face[0],           face[1],           face[2],          1.0f - ld.transparency1,
                            ld.shininess * 128, ld.specularRGB[0], ld.specularRGB[1], ld.specularRGB[2],
                            ld.emissiveRGB[0], ld.emissiveRGB[1], ld.emissiveRGB[2]};
  if (textMode_) {
    const char* ap = v.attrOutFormatStr;
    Line(stream, indent + 1, "%s;%s;%s;%s;;", Num(2, ap, values[0]), Num(3, ap, values[1]), Num(4, ap, values[2]),
         Num(5, ap, values[3]));
    Line(stream, indent + 1, "%s;", Num(2, ap, values[4]));
    Line(stream, indent + 1, "%s;%s;%s;;", Num(2, ap, values[5]), Num(3, ap, values[6]), Num(4, ap, values[7]));
    Line(stream, indent + 1, "%s;%s;%s;;", Num(2, ap, values[8]), Num(3, ap, values[9]), Num(4, ap, values[10]));
  } else {
    Write_Token_FloatList(stream, values, 11);
  }
  if (textured) {
    char file[260], clean[260];
    v.Textures().Get_Texture_Mask_Output_Filename(outPath_, ld.textureDir, ld.textureName, ld.textureExt, file, sizeof file, 0);
    // Line breaks are dropped because the name has to stay on one line inside its quotes.
    // Characters are only removed, so `clean` needs no more room than `file`.
    size_t n = 0;
    for (const char* p = file; *p; ++p)
      if (*p != '\r' && *p != '\n') clean[n++] = *p;
    clean[n] = 0;
    if (textMode_) {
      char quoted[540];
      Quote_Text(clean, quoted, sizeof quoted);
      Line(stream, indent + 1, "TextureFilename {");
      Line(stream, indent + 2, "\"%s\";", quoted);
      Line(stream, indent + 1, "}");
    } else {
      Open_Block(stream, indent + 1, "TextureFilename", nullptr);
      Write_Token_String(stream, clean);
      Close_Block(stream, indent + 1);
    }
  }
  Close_Block(stream, indent);
}

// ---- grid callbacks ----

void TRwdirectx::Write_DirectX_Vertex(uint64_t stream, const tag_FVECTOR* p) {
  // Called back once per vertex while the grid output runs. The point is written as it arrives,
  // with only y and z exchanged; the scaling done for mesh vertices is not applied here.
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !p || Failed()) return;
  if (textMode_) {
    const char* vp = v.vertOutFormatStr;
    Line(stream, gridIndent_, "%s; %s; %s;%s", Num(2, vp, p->x), Num(3, vp, p->z), Num(4, vp, p->y),
         gridCounter_ + 1 < gridTotal_ ? "," : ";");
  } else {
    const float f[3] = {float(p->x), float(p->z), float(p->y)};
    Write_Floats(stream, f, 3);
  }
  // Counted after writing, which is why the separator test looks at gridCounter_ + 1: of 12
  // vertices, the one written at counter 11 gets the ";".
  ++gridCounter_;
}

// The corners go out in the order received, without the rotation Write_Face gives a mesh quad.
// gridCounter_ and gridTotal_ count faces by now, as Write_Mesh set them again after the vertices.
void TRwdirectx::Write_DirectX_Quad(uint64_t stream, const int* q) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !q || Failed()) return;
  if (textMode_) {
    Line(stream, gridIndent_, "4;%d,%d,%d,%d;%s", q[0], q[1], q[2], q[3], gridCounter_ + 1 < gridTotal_ ? "," : ";");
  } else {
    const uint32_t d[5] = {4, uint32_t(q[0]), uint32_t(q[1]), uint32_t(q[2]), uint32_t(q[3])};
    Write_DWords(stream, d, 5);
  }
  ++gridCounter_;
}

// The grid output knows only the terrain part, so this passes its points on to the DirectX writer.
// Without a writer the call does nothing.
void TTerrainFormatsPart::aka_Write_DirectX_Vertex(uint64_t stream, tag_FVECTOR* vertex) {
  if (rwdirectx) rwdirectx->Write_DirectX_Vertex(stream, vertex);
}

void TTerrainFormatsPart::aka_Write_DirectX_Quad(uint64_t stream, const int* quad) {
  if (rwdirectx) rwdirectx->Write_DirectX_Quad(stream, quad);
}
