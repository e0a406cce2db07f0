/*
 * Defines the numbers and structures that callers and the header control exchange; apart from the
 * registration function it is data alone. Requests go to the control as HDM_ messages, with
 * HDITEM, HDLAYOUT or HDHITTESTINFO passed by pointer. The control reports back through HDN_
 * codes, with NMHEADER naming the section concerned. Bits in a mask or flags field say which of
 * the other fields count.
 */
#pragma once
// The header control ("SysHeader32"): a row of sections with text, alignment and sort arrows,
// buttons that click, dividers dragged to resize (HDN_BEGINTRACK .. HDN_ENDTRACK,
// HDN_ITEMCHANGING / HDN_ITEMCHANGED), owner-drawn sections, with the documented values.

#include "controls/CommonNotify.h"
#include "rtl/WinTypes.h"
#include "user/WindowPos.h"

inline constexpr const char* WC_HEADER = "SysHeader32";

// The room a section leaves between its edges and its text, on either side.
inline constexpr int kHeaderTextMargin = 6;

constexpr DWORD HDS_HORZ = 0x0000;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_HOTTRACK = 0x0004;
constexpr DWORD HDS_HIDDEN = 0x0008;
constexpr DWORD HDS_DRAGDROP = 0x0040;
constexpr DWORD HDS_FULLDRAG = 0x0080;

constexpr UINT HDI_WIDTH = 0x0001;
// Shares its bit with HDI_WIDTH because both select the one field cxy.
constexpr UINT HDI_HEIGHT = HDI_WIDTH;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_BITMAP = 0x0010;
constexpr UINT HDI_IMAGE = 0x0020;
constexpr UINT HDI_DI_SETITEM = 0x0040;
constexpr UINT HDI_ORDER = 0x0080;

constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
// Covers the two alignment bits, which hold one value and not two flags: fmt & 3 gives 0 left, 1
// right or 2 centred. The bits from HDF_SORTDOWN up are independent and are ORed in.
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_SORTDOWN = 0x0200;
constexpr int HDF_SORTUP = 0x0400;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_BITMAP_ON_RIGHT = 0x1000;
constexpr int HDF_BITMAP = 0x2000;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

// A field is meaningful when its HDI_ bit is set in mask. When text is read, pszText is the
// caller's buffer and cchTextMax its size.
struct HDITEM {
  UINT mask = 0;
  int cxy = 0;
  char* pszText = nullptr;
  HBITMAP hbm = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
  int iImage = 0;
  int iOrder = 0;
  UINT type = 0;
  void* pvFilter = nullptr;
};
using HDITEMA = HDITEM;
using HD_ITEM = HDITEM;

// Both pointers refer to the caller's own structures: the rectangle to lay out in, and the
// position to be filled in for the header.
struct HDLAYOUT {
  RECT* prc = nullptr;
  WINDOWPOS* pwpos = nullptr;
};
using HD_LAYOUT = HDLAYOUT;

constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_ONDIVOPEN = 0x0008;
constexpr UINT HHT_ABOVE = 0x0100;
constexpr UINT HHT_BELOW = 0x0200;
constexpr UINT HHT_TORIGHT = 0x0400;
constexpr UINT HHT_TOLEFT = 0x0800;

// The caller sets pt; flags and iItem are the answer. iItem starts at -1, which is no section.
struct HDHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
};
using HD_HITTESTINFO = HDHITTESTINFO;

// hdr must stay the first member: WM_NOTIFY hands over a pointer to NMHDR, which the receiver
// casts to this larger type.
struct NMHEADER {
  NMHDR hdr;
  int iItem = 0;
  int iButton = 0;
  HDITEM* pitem = nullptr;
};
using NMHEADERA = NMHEADER;

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_INSERTITEM = HDM_FIRST + 1;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_GETITEM = HDM_FIRST + 3;
constexpr UINT HDM_SETITEM = HDM_FIRST + 4;
constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
constexpr UINT HDM_ORDERTOINDEX = HDM_FIRST + 15;
constexpr UINT HDM_GETORDERARRAY = HDM_FIRST + 17;
constexpr UINT HDM_SETORDERARRAY = HDM_FIRST + 18;
// The names ending in A are equal to the plain ones, so a switch can list one of each pair but not
// both.
constexpr UINT HDM_INSERTITEMA = HDM_INSERTITEM;
constexpr UINT HDM_GETITEMA = HDM_GETITEM;
constexpr UINT HDM_SETITEMA = HDM_SETITEM;

// Unsigned arithmetic wraps on purpose: 0 - 300 is 0xFFFFFED4, and the codes count down from
// there, so HDN_ITEMCLICK reads as -302 when taken as signed.
constexpr UINT HDN_FIRST = 0U - 300U;
constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 0;
constexpr UINT HDN_ITEMCHANGED = HDN_FIRST - 1;
constexpr UINT HDN_ITEMCLICK = HDN_FIRST - 2;
constexpr UINT HDN_ITEMDBLCLICK = HDN_FIRST - 3;
constexpr UINT HDN_DIVIDERDBLCLICK = HDN_FIRST - 5;
constexpr UINT HDN_BEGINTRACK = HDN_FIRST - 6;
constexpr UINT HDN_ENDTRACK = HDN_FIRST - 7;
constexpr UINT HDN_TRACK = HDN_FIRST - 8;
constexpr UINT HDN_ITEMCHANGINGA = HDN_ITEMCHANGING;
constexpr UINT HDN_ITEMCHANGEDA = HDN_ITEMCHANGED;
constexpr UINT HDN_ITEMCLICKA = HDN_ITEMCLICK;
constexpr UINT HDN_DIVIDERDBLCLICKA = HDN_DIVIDERDBLCLICK;
constexpr UINT HDN_BEGINTRACKA = HDN_BEGINTRACK;
constexpr UINT HDN_ENDTRACKA = HDN_ENDTRACK;
constexpr UINT HDN_TRACKA = HDN_TRACK;

// Registers the class (at controls start).
void HeaderRegister();
