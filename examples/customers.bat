@echo off
rem customers.bat: converts customers.csv next to this file
cd /d "%~dp0"
tavrenso -p -q -f customers.def customers.csv customers.dat
