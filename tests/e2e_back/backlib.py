"""tavrenso-back's texts for the case tables, read from the one list of messages as caselib reads
tavrenso's, and the project's version that its usage text and --version show."""

import os
import re

import message_list
from caselib import ROOT, Message


with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as _f:
    VERSION = re.search(r"^project\(tavrenso VERSION (\S+)", _f.read(), re.M).group(1)

_TEXTS = message_list.texts()


def _listed(name):
    return Message(_TEXTS[name])


BACK_USAGE = _listed("kBackUsage")(VERSION)
BACK_VERSION = _listed("kBackVersion")(VERSION)
RECORD_TOO_LONG = _listed("kRecordTooLong")(1 << 20)
RECORD_END_NOT_CR_LF = _listed("kRecordEndNotCrLf")      # record, offset
RECORD_END_NOT_LF = _listed("kRecordEndNotLf")           # record, offset
RECORD_CUT_SHORT = _listed("kRecordCutShort")            # record, offset
DELIMITER_IN_ITEM = _listed("kDelimiterInItem")          # record, item
LINE_BREAK_IN_ITEM = _listed("kLineBreakInItem")         # record, item
ITEM_TOO_LONG = _listed("kItemTooLong")                  # record, item
NO_UNICODE_FOR_BYTE = _listed("kNoUnicodeForByte")       # record, item
BLANK_NUMBER = _listed("kBlankNumberNotice")             # record, item
EMPTY_RECORD_WITHOUT_END = _listed("kEmptyRecordWithoutEnd")()
LAYOUTS_ALIKE = _listed("kLayoutsAlike")                # definition line, the earlier name, the later name
NO_LAYOUT_FOR_RECORD = _listed("kNoLayoutForRecord")    # record, offset
ITEM_BEFORE_LAYOUT = _listed("kItemBeforeLayout")       # definition line
FALLBACK_FIELD_NAMES_LAYOUT = _listed("kFallbackFieldNamesLayout")  # record, offset, the name
