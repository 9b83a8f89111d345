// Shared pieces of the XGL reader's source files.
#pragma once

#include <new>

#include "app/vexabase.h"
#include "formats/mesh/rwxgl.h"
#include "model/memory.h"

// A record appended to a list of a node or mesh, the list made on first use.
// Failures are counted and reported by name, as every reader allocation is.
template <class T>
T* TRwxgl::Add_Record(TMy_Pointer_List** list, const char* listName, const char* recordName) {
  if (!list) return nullptr;
  if (!*list) {
    *list = new (std::nothrow) TMy_Pointer_List();
    if (!*list) {
      ++vexa_->errorCount;
      vexa_->Display_OutOfMemory_Msg(listName, 16);
      return nullptr;
    }
    if ((*list)->NoListCheck()) {
      delete *list;
      *list = nullptr;
      return nullptr;
    }
  }
  T* record = Model_New<T>(1);
  if (!record || (*list)->Add(record) < 0) {
    Model_Free(record);
    ++vexa_->errorCount;
    vexa_->Display_OutOfMemory_Msg(recordName, unsigned(sizeof(T)));
    return nullptr;
  }
  return record;
}

// The first token of `text` delimited by commas (text is changed), or "".
char* Xgl_First_Token(char* text, char** context);

// A point or normal ID: a whole decimal number (blanks, a sign, digits,
// blanks) of 64 bits; blank text gives 0. Anything else names no point: kXglNoId.
int64_t Xgl_Id(const char* text);
