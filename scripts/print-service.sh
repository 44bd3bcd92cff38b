#!/usr/bin/env bash
# Placeholder until the print-service set-up lands.
exit 0
