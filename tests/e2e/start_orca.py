#!/usr/bin/python3
"""Starts Debian's Orca with its debug output to LOG, for the end-to-end tests.

Usage: start_orca.py LOG

Starts it as /usr/bin/orca --debug-file LOG does, but beside other instances of the same
user: /usr/bin/orca will not start while another runs and, told to replace it, ends
every other, while the tests of several builds on one machine each run their own.
"""
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)  # read while it runs

from orca import orca  # noqa: E402 (after the debug output is set)

manager = orca.getSettingsManager()
manager.activate()
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
