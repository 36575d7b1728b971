020
The first line holds the BBS's own area code as it is dialled (020, 0111); the door reads
only its first four characters. Nothing after the first line is read.
